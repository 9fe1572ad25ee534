/*
 * Builds a modal editor around two asset lists and one brush preset, with two separate paths for
 * changes. Adding, renaming and deleting act on the shared brush manager straight away, while the
 * radii, the chosen ids and the check boxes stay in the dialog until OK copies them into the
 * preset and saves it. Both lists follow the same scheme: a single click marks an item as clicked,
 * which gives the delete button its target, and a double click makes it the one chosen for the
 * brush. Each list has a map from asset id to list item that must change together with it. The
 * widgets have to exist before the lists are filled or the preset is read, because those steps
 * write straight into them.
 */
#include "TpQBrushGodDialog.h"

#include <algorithm>
#include <vector>

#include <QCheckBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "TpBrushManager.h"
#include "TpQBrushEditorDialogController.h"
#include "TpQBrushParameterWidget.h"
#include "TpQt.h"
#include "qoAlertMessage.h"
#include "qoResourceManager.h"

namespace {

using qoString::IString;

constexpr int kListWidth = 300;
constexpr int kListHeight = 200;
constexpr int kNameWidth = 180;
constexpr int kIconSide = 40;
constexpr int kLargeIconSide = 80;
constexpr int kTextureSide = 100;
constexpr float kRadiusStep = 0.1f;
// Icons of the palette are never renamed in place.
constexpr const wchar_t* kPaletteIconPrefix = L"palette_";

// The empty default message lets callers show a title alone; failures that have a reason from the
// brush manager pass it as the second argument.
void alert(const IString& title, const IString& message = IString())
{
    qoAlertMessage::showMessageDialog(title, message, qoAlertMessage::kInformation, {qoAlertMessage::kOK}, IString());
}

// Anything other than an explicit Yes counts as no, so callers can treat false as "do nothing".
bool askYesNo(const IString& question)
{
    return qoAlertMessage::showMessageDialog(question, IString(), qoAlertMessage::kWarning,
                                             {qoAlertMessage::kYes, qoAlertMessage::kNo},
                                             IString()) == qoAlertMessage::kYes;
}

QLabel* imageLabel(QWidget* parent, int side)
{
    auto* label = new QLabel(parent);
    label->setFixedSize(side, side);
    return label;
}

// The asset id travels in the item's user data, put there by addItem(). The visible text can't
// serve as the key, since the user may edit it.
IString idOf(const QListWidgetItem* item)
{
    return TpQt::asIString(item->data(Qt::UserRole).toString());
}

TpBrushManager& brushes()
{
    return TpBrushManager::theOne();
}

} // namespace

// buildWidgets() has to come first: the three calls after it use the lists, labels and check boxes
// without testing the pointers. The preset is remembered by id only and looked up again when OK is
// pressed.
TpQBrushGodDialog::TpQBrushGodDialog(QWidget* parent, unsigned int brushCommandId)
    : QDialog(parent), m_brushId(brushCommandId)
{
    buildWidgets();
    addIcons();
    addTextures();
    syncBrush();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

TpQBrushGodDialog::~TpQBrushGodDialog() = default;

void TpQBrushGodDialog::buildWidgets()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_root = new QWidget(this);
    outer->addWidget(m_root);
    m_rootLayout = new QVBoxLayout(m_root);
    m_rootLayout->setContentsMargins(0, 0, 0, 20);

    auto* settings = new QHBoxLayout();
    auto* radii = new QVBoxLayout();
    // Each entry holds the address of a member pointer, so the loop below can create the widget
    // and store it in the right member. The ids are the ones changeParamValue() uses to tell the
    // two rows apart.
    const struct { TpQBrushParameterWidget** row; int id; const wchar_t* label; } rows[] = {
        {&m_minRadiusRow, kMinRadiusId, L"Min Radius"}, {&m_maxRadiusRow, kMaxRadiusId, L"Max Radius"}};
    for (const auto& r : rows) {
        *r.row = new TpQBrushParameterWidget(r.id, this, false);
        (*r.row)->setText(IString(r.label));
        (*r.row)->setValueRange(BrushPreset::s_RADIUS_RANGE.minimum, BrushPreset::s_RADIUS_RANGE.maximum, kRadiusStep,
                                1, 1, IString(), IString());
        radii->addWidget(*r.row);
    }
    settings->addLayout(radii);
    auto* checks = new QVBoxLayout();
    m_autoCleanCheck = new QCheckBox(QStringLiteral("Auto clean stroke tip"), m_root);
    m_strokeTimerCheck = new QCheckBox(QStringLiteral("Use stroke timer"), m_root);
    m_scaleSaturationCheck = new QCheckBox(QStringLiteral("Scale saturation"), m_root);
    m_showAdvancedCheck = new QCheckBox(QStringLiteral("Always show advanced properties"), m_root);
    for (QAbstractButton* check : {m_autoCleanCheck, m_strokeTimerCheck, m_scaleSaturationCheck, m_showAdvancedCheck})
        checks->addWidget(check);
    settings->addLayout(checks);
    // Attaching the nested layouts here also makes m_root the parent of the widgets they hold,
    // including the two radius rows, which were not given m_root when they were created.
    m_rootLayout->addLayout(settings);

    const QImage done = TpQt::loadResourceIcon(IString(L"done_over.png"));

    auto* icons = new QGridLayout();
    icons->addWidget(new QLabel(QStringLiteral("Icon(Double click to choose and rename)"), m_root), 0, 0);
    m_iconNameLabel = new QLabel(QStringLiteral("BrushIconId"), m_root);
    m_iconNameLabel->setFixedWidth(kNameWidth);
    icons->addWidget(m_iconNameLabel, 0, 1);
    auto* iconColumn = new QVBoxLayout();
    m_iconList = new QListWidget(m_root);
    m_iconList->setFixedSize(kListWidth, kListHeight);
    // With no edit triggers the view never opens an editor by itself. Renaming starts only from
    // editItem() in the click handlers, which is how palette icons are kept out of it.
    m_iconList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    iconColumn->addWidget(m_iconList);
    auto* iconButtons = new QHBoxLayout();
    m_addIconButton = new QPushButton(QStringLiteral("add..."), m_root);
    m_deleteIconButton = new QPushButton(QStringLiteral("delete"), m_root);
    iconButtons->addWidget(m_addIconButton);
    iconButtons->addWidget(m_deleteIconButton);
    iconColumn->addLayout(iconButtons);
    icons->addLayout(iconColumn, 1, 0);
    auto* iconPreviews = new QGridLayout();
    // The upper row of previews shows the icon chosen for the brush, with the done mark beside it;
    // the lower row shows the icon last clicked in the list.
    m_chosenIconLabel = imageLabel(m_root, kIconSide);
    m_chosenIconLargeLabel = imageLabel(m_root, kLargeIconSide);
    m_iconDoneLabel = new QLabel(m_root);
    m_iconDoneLabel->setPixmap(QPixmap::fromImage(done));
    m_clickedIconLabel = imageLabel(m_root, kIconSide);
    m_clickedIconLargeLabel = imageLabel(m_root, kLargeIconSide);
    iconPreviews->addWidget(m_chosenIconLabel, 0, 0);
    iconPreviews->addWidget(m_chosenIconLargeLabel, 0, 1);
    iconPreviews->addWidget(m_iconDoneLabel, 0, 2);
    iconPreviews->addWidget(m_clickedIconLabel, 1, 0);
    iconPreviews->addWidget(m_clickedIconLargeLabel, 1, 1);
    icons->addLayout(iconPreviews, 1, 1);
    m_rootLayout->addLayout(icons);

    auto* textures = new QGridLayout();
    auto* textureTitle = new QHBoxLayout();
    textureTitle->addWidget(new QLabel(QStringLiteral("Texture"), m_root));
    m_noTextureButton = new QPushButton(QStringLiteral("NO Texture"), m_root);
    textureTitle->addWidget(m_noTextureButton);
    textures->addLayout(textureTitle, 0, 0);
    m_textureNameLabel = new QLabel(QStringLiteral("Texture"), m_root);
    m_textureNameLabel->setFixedWidth(kNameWidth);
    textures->addWidget(m_textureNameLabel, 0, 1);
    auto* textureColumn = new QVBoxLayout();
    m_textureList = new QListWidget(m_root);
    m_textureList->setFixedSize(kListWidth, kListHeight);
    m_textureList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_textureList->setAutoScroll(false);
    textureColumn->addWidget(m_textureList);
    auto* textureButtons = new QHBoxLayout();
    m_addTextureButton = new QPushButton(QStringLiteral("add..."), m_root);
    m_deleteTextureButton = new QPushButton(QStringLiteral("delete"), m_root);
    textureButtons->addWidget(m_addTextureButton);
    textureButtons->addWidget(m_deleteTextureButton);
    textureColumn->addLayout(textureButtons);
    textures->addLayout(textureColumn, 1, 0);
    auto* texturePreviews = new QGridLayout();
    m_chosenTextureLabel = imageLabel(m_root, kTextureSide);
    m_textureDoneLabel = new QLabel(m_root);
    m_textureDoneLabel->setPixmap(QPixmap::fromImage(done));
    m_clickedTextureLabel = imageLabel(m_root, kTextureSide);
    texturePreviews->addWidget(m_chosenTextureLabel, 0, 0);
    texturePreviews->addWidget(m_textureDoneLabel, 0, 1);
    texturePreviews->addWidget(m_clickedTextureLabel, 1, 0);
    textures->addLayout(texturePreviews, 1, 1);
    m_rootLayout->addLayout(textures);

    m_rootLayout->addStretch(20);
    auto* answers = new QHBoxLayout();
    m_okButton = new QPushButton(QStringLiteral("OK"), m_root);
    m_cancelButton = new QPushButton(QStringLiteral("Cancel"), m_root);
    answers->addWidget(m_okButton);
    answers->addWidget(m_cancelButton);
    m_rootLayout->addLayout(answers);
    m_rootLayout->setAlignment(answers, Qt::AlignBottom);

    connect(m_iconList, &QListWidget::itemClicked, this, &TpQBrushGodDialog::onIconItemClicked);
    connect(m_iconList, &QListWidget::itemDoubleClicked, this, &TpQBrushGodDialog::onIconItemDoubleClicked);
    // itemChanged reports every change to an item's data, whether typed by the user or made by
    // code, so itemChanged() below has to cope with calls that are not renames.
    connect(m_iconList, &QListWidget::itemChanged, this, &TpQBrushGodDialog::onIconItemChanged);
    connect(m_textureList, &QListWidget::itemClicked, this, &TpQBrushGodDialog::onTextureItemClicked);
    connect(m_textureList, &QListWidget::itemDoubleClicked, this, &TpQBrushGodDialog::onTextureItemDoubleClicked);
    connect(m_textureList, &QListWidget::itemChanged, this, &TpQBrushGodDialog::onTextureItemChanged);
    connect(m_noTextureButton, &QPushButton::clicked, this, &TpQBrushGodDialog::onNoTextureClicked);
    connect(m_addIconButton, &QPushButton::clicked, this, &TpQBrushGodDialog::onAddIconClicked);
    connect(m_addTextureButton, &QPushButton::clicked, this, &TpQBrushGodDialog::onAddTextureClicked);
    connect(m_deleteIconButton, &QPushButton::clicked, this, &TpQBrushGodDialog::onDeleteIconClicked);
    connect(m_deleteTextureButton, &QPushButton::clicked, this, &TpQBrushGodDialog::onDeleteTextureClicked);
    connect(m_okButton, &QPushButton::clicked, this, &TpQBrushGodDialog::onOkClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &TpQBrushGodDialog::onCancelClicked);
}

// The members are what OK reads, not the rows, so each change must be stored here as well as
// shown. Unknown ids are ignored, and a change during a drag is handled like a final one. Nothing
// is compared here: the minimum may pass the maximum until OK checks them.
void TpQBrushGodDialog::changeParamValue(int id, float value, bool)
{
    if (id == kMinRadiusId) {
        m_minRadius = value;
        m_minRadiusRow->setValue(value);
    } else if (id == kMaxRadiusId) {
        m_maxRadius = value;
        m_maxRadiusRow->setValue(value);
    }
}

// Works on the text of the path alone and doesn't look for the file; the caller finds out by
// loading it. The output is left untouched when the result is false.
bool TpQBrushGodDialog::highDensityPath(const IString& path, IString& highDensity)
{
    const std::wstring whole = path.asWChar();
    const size_t slash = whole.find_last_of(L'/');
    const size_t nameStart = slash == std::wstring::npos ? 0 : slash + 1;
    const size_t dot = whole.find_last_of(L'.');
    if (dot == std::wstring::npos || dot < nameStart)
        return false;
    std::wstring made = whole;
    // A final dot has no extension after it, so the mark goes at the end: "leaf." becomes
    // "leaf.@2x", not "leaf@2x.".
    if (dot + 1 == whole.size())
        made += L"@2x";
    else
        made.insert(dot, L"@2x");
    highDensity = IString(made.c_str());
    return true;
}

// ---- the lists ------------------------------------------------------------------------

QListWidgetItem* TpQBrushGodDialog::addItem(Kind kind, ilVQMemoryImg* image, const IString& id, const IString& name)
{
    QListWidget* list = kind == kIcon ? m_iconList : m_textureList;
    auto* item = new QListWidgetItem(TpQt::asQIcon(image, true), TpQt::asQString(name));
    item->setData(Qt::UserRole, TpQt::asQString(id));
    // editItem() opens an editor only on an item with this flag. Palette icons get it too;
    // onIconItemClicked() is what holds them back.
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    // Filling the list is no rename.
    const QSignalBlocker quiet(list);
    // The list owns the item from here on, and the map only borrows the pointer. Whoever removes
    // the item from one must remove it from the other.
    list->addItem(item);
    (kind == kIcon ? m_iconItems : m_textureItems)[id] = item;
    return item;
}

void TpQBrushGodDialog::addIconItem(ilVQMemoryImg* image, const IString& id, const IString& name)
{
    addItem(kIcon, image, id, name);
}

void TpQBrushGodDialog::addTextureItem(ilVQMemoryImg* image, const IString& id, const IString& name)
{
    addItem(kTexture, image, id, name);
}

void TpQBrushGodDialog::addIcons()
{
    // Clearing the list destroys its items, so the map has to be emptied with it or it would keep
    // dangling pointers.
    m_iconList->clear();
    m_iconItems.clear();
    std::vector<IString> ids, names;
    brushes().getIconIds(ids, names, false);
    for (size_t i = 0; i < ids.size(); ++i) {
        // The names may be missing or fewer than the ids. With three ids and two names, the third
        // item shows its id, the same fallback that currentName() uses when a rename is compared.
        const IString name = i < names.size() && !names[i].isEmpty() ? names[i] : ids[i];
        addIconItem(brushes().loadIcon(ids[i], false, true).get(), ids[i], name);
    }
}

void TpQBrushGodDialog::addTextures()
{
    m_textureList->clear();
    m_textureItems.clear();
    std::vector<IString> ids, names;
    brushes().getTextureIds(ids, names);
    for (size_t i = 0; i < ids.size(); ++i) {
        const IString name = i < names.size() && !names[i].isEmpty() ? names[i] : ids[i];
        addTextureItem(brushes().loadTexture(ids[i], true).get(), ids[i], name);
    }
}

// The pixel ratio is set on the pixmap before the label receives it. On a display with ratio 2, an
// image 80 pixels wide then takes up 40 logical units, the width of a small icon label. Textures
// pass scaled as true, so they are stretched to fill their square label whatever their size.
void TpQBrushGodDialog::updateLabelImage(QLabel* label, ilVQMemoryImg* image, bool scaled) const
{
    QPixmap shown = TpQt::asQPixmap(qo::Reference<ilVQMemoryImg>(image));
    shown.setDevicePixelRatio(devicePixelRatio());
    label->setPixmap(shown);
    label->setScaledContents(scaled);
}

// Copies the preset's state into the dialog. If the id matches no preset, the radii stay 0 and the
// chosen ids stay empty.
void TpQBrushGodDialog::syncBrush()
{
    const qo::Reference<BrushPreset> brush = brushes().getPresetById(m_brushId);
    if (!brush)
        return;
    const BrushPreset::ParamRange& range = brush->getRadiusRange();
    m_minRadius = range.minimum;
    m_maxRadius = range.maximum;
    m_minRadiusRow->setValue(m_minRadius);
    m_maxRadiusRow->setValue(m_maxRadius);
    m_autoCleanCheck->setChecked(brush->autoCleanStrokeTip());
    m_strokeTimerCheck->setChecked(brush->useStrokeTimer());
    m_scaleSaturationCheck->setChecked(brush->scaleSaturation());
    // This setting belongs to the editor's controller, not to the brush, so it is read from there
    // and written back there by onOkClicked().
    m_showAdvancedCheck->setChecked(TpQBrushEditorDialogController::instance().m_alwaysShowAdvanced);
    // Both ids must be set before the two update calls, which take them from the members.
    m_chosenIconId = brush->getIconId();
    m_chosenTextureId = brush->getTextureId();
    updateBrushIconWidgets();
    updateBrushTextureWidgets();
}

// Falls back to the id when the asset has no personalized name, so an asset with an id always has
// something to show.
qoString::IString TpQBrushGodDialog::currentName(Kind kind, const IString& id) const
{
    const IString name = kind == kIcon ? brushes().getIconPersonalizedName(id) : brushes().getTexturePersonalizedName(id);
    return name.isEmpty() ? id : name;
}

// Refreshes the images and the name but doesn't make hidden labels visible again. A caller that
// may follow a deletion has to show them itself, as onIconItemDoubleClicked() does.
void TpQBrushGodDialog::updateBrushIconWidgets()
{
    updateLabelImage(m_chosenIconLabel, brushes().loadIcon(m_chosenIconId, false, true).get(), false);
    updateLabelImage(m_chosenIconLargeLabel, brushes().loadIcon(m_chosenIconId, true, true).get(), false);
    m_iconNameLabel->setText(TpQt::asQString(currentName(kIcon, m_chosenIconId)));
}

void TpQBrushGodDialog::updateBrushTextureWidgets()
{
    // The reference is held in a local because the image is first tested and then drawn. Having no
    // image is an ordinary case here: the preview is hidden, and shown again once a texture loads.
    const qo::Reference<ilVQMemoryImg> texture = brushes().loadTexture(m_chosenTextureId, true);
    m_textureNameLabel->setText(TpQt::asQString(currentName(kTexture, m_chosenTextureId)));
    if (texture) {
        updateLabelImage(m_chosenTextureLabel, texture.get(), true);
        m_chosenTextureLabel->show();
    } else {
        m_chosenTextureLabel->hide();
    }
}

void TpQBrushGodDialog::onIconItemClicked(QListWidgetItem* item)
{
    const IString id = idOf(item);
    // The first click on an item previews it, and a further click on the same item starts a
    // rename. An icon whose id starts with the palette prefix gets no editor, and the click does
    // nothing more.
    if (id == m_clickedIconId) {
        if (!TpQt::asQString(id).startsWith(QString::fromWCharArray(kPaletteIconPrefix)))
            m_iconList->editItem(item);
        return;
    }
    m_clickedIconId = id;
    updateLabelImage(m_clickedIconLabel, brushes().loadIcon(id, false, true).get(), false);
    updateLabelImage(m_clickedIconLargeLabel, brushes().loadIcon(id, true, true).get(), false);
    m_clickedIconLabel->show();
    m_clickedIconLargeLabel->show();
}

void TpQBrushGodDialog::onIconItemDoubleClicked(QListWidgetItem* item)
{
    // The choice is only remembered here; the preset receives it in onOkClicked().
    m_chosenIconId = idOf(item);
    // deleteClicked() hides these labels when the chosen icon is deleted, so a new choice has to
    // bring them back.
    m_chosenIconLabel->show();
    m_chosenIconLargeLabel->show();
    updateBrushIconWidgets();
}

void TpQBrushGodDialog::onTextureItemClicked(QListWidgetItem* item)
{
    const IString id = idOf(item);
    if (id == m_clickedTextureId) {
        m_textureList->editItem(item);
        return;
    }
    m_clickedTextureId = id;
    updateLabelImage(m_clickedTextureLabel, brushes().loadTexture(id, true).get(), true);
    m_clickedTextureLabel->show();
}

void TpQBrushGodDialog::onTextureItemDoubleClicked(QListWidgetItem* item)
{
    m_chosenTextureId = idOf(item);
    updateBrushTextureWidgets();
}

void TpQBrushGodDialog::onNoTextureClicked()
{
    // An empty id is how the dialog records that the brush has no texture, and OK passes it on as
    // it is. The clicked texture is left alone, so it can still be deleted.
    m_chosenTextureId = IString();
    m_textureNameLabel->clear();
    m_chosenTextureLabel->hide();
}

void TpQBrushGodDialog::itemChanged(Kind kind, QListWidgetItem* item)
{
    const QString text = item->text().trimmed();
    const IString id = idOf(item);
    const IString name = currentName(kind, id);
    // Stops changes that leave the name as it was, such as typing the old name with spaces around
    // it, from reaching the brush manager.
    if (text == TpQt::asQString(name))
        return;
    // Empty text, or text of spaces only, never reaches the brush manager: the test fails first
    // and the old name is put back. Otherwise the manager decides whether the new name is
    // accepted.
    const bool renamed = !text.isEmpty() && (kind == kIcon ? brushes().renameIcon(id, TpQt::asIString(text))
                                                           : brushes().renameTexture(id, TpQt::asIString(text)));
    // The name given back changes the item once more, to what it holds.
    if (!renamed)
        item->setText(TpQt::asQString(name));
}

void TpQBrushGodDialog::onIconItemChanged(QListWidgetItem* item)
{
    itemChanged(kIcon, item);
}

void TpQBrushGodDialog::onTextureItemChanged(QListWidgetItem* item)
{
    itemChanged(kTexture, item);
}

// ---- adding and deleting --------------------------------------------------------------

void TpQBrushGodDialog::onAddIconClicked()
{
    IString path;
    if (!TpQBrushEditorDialogController::choosePicture(path))
        return;
    IString highDensity;
    if (!highDensityPath(path, highDensity)) {
        alert(IString(L"Can't find the file of HD image!"));
        return;
    }
    // Both images are loaded before anything is added, so a missing or unreadable high-density
    // file leaves the library unchanged.
    const qo::Reference<ilVQMemoryImg> image = TpQBrushEditorDialogController::loadImageWithErrorMessage(path);
    if (!image)
        return;
    const qo::Reference<ilVQMemoryImg> large = TpQBrushEditorDialogController::loadImageWithErrorMessage(highDensity);
    if (!large)
        return;
    const IString id = brushes().addIcon(image.get(), large.get(), IString(), true);
    // An empty id means that adding failed, and the manager holds the reason. No list item is made
    // in that case.
    if (id.isEmpty()) {
        alert(IString(L"Failed to add brush icon!"), brushes().getErrorMessage());
        return;
    }
    // The new item is passed through the click handler, so it is previewed and becomes the target
    // of the delete button. It carries its id as its name until it is renamed.
    onIconItemClicked(addItem(kIcon, image.get(), id, id));
}

void TpQBrushGodDialog::onAddTextureClicked()
{
    IString path;
    if (!TpQBrushEditorDialogController::choosePicture(path))
        return;
    const qo::Reference<ilVQMemoryImg> texture = TpQBrushEditorDialogController::loadTextureWithErrorMessage(path);
    if (!texture)
        return;
    // Asked only once the picture has loaded. Yes gives type 2 and any other answer gives type 1.
    const unsigned type = askYesNo(IString(L"The texture contains color?")) ? 2 : 1;
    const IString id = brushes().addTexture(texture.get(), IString(), type, true);
    if (id.isEmpty()) {
        alert(IString(L"Failed to add texture!"), brushes().getErrorMessage());
        return;
    }
    onTextureItemClicked(addItem(kTexture, texture.get(), id, id));
}

// Deletes the clicked asset, which need not be the one chosen for the brush. Nothing in the dialog
// changes until the manager has confirmed the deletion, so a refusal leaves the list, the map and
// the previews as they were.
void TpQBrushGodDialog::deleteClicked(Kind kind)
{
    // This is a reference to the member, not a copy. The comparisons and the map lookup below
    // still need the id, so it may only be emptied at the very end.
    IString& clicked = kind == kIcon ? m_clickedIconId : m_clickedTextureId;
    if (clicked.isEmpty()) {
        alert(IString(L"Please single click to select a texture to be deleted!"));
        return;
    }
    IString question;
    question.format(L"Do you want to delete texture: \"%ls\" ?", currentName(kind, clicked).asWChar());
    if (!askYesNo(question))
        return;
    const bool deleted = kind == kIcon ? brushes().deleteIcon(clicked) : brushes().deleteTexture(clicked);
    if (!deleted) {
        qoAlertMessage::showMessageDialog(
            IString(kind == kIcon ? L"Failed to delete the icon!" : L"Failed to delete the texture!"),
            brushes().getErrorMessage(), qoAlertMessage::kWarning, {qoAlertMessage::kOK}, IString());
        return;
    }
    if (kind == kIcon) {
        // If the deleted icon was also the chosen one, the choice is emptied, so that OK doesn't
        // write the id of a deleted icon into the preset.
        if (clicked == m_chosenIconId) {
            m_chosenIconId = IString();
            m_chosenIconLabel->hide();
            m_chosenIconLargeLabel->hide();
        }
        m_iconNameLabel->clear();
        m_clickedIconLabel->hide();
        m_clickedIconLargeLabel->hide();
    } else {
        if (clicked == m_chosenTextureId) {
            m_chosenTextureId = IString();
            m_chosenTextureLabel->hide();
        }
        m_textureNameLabel->clear();
        m_clickedTextureLabel->hide();
    }
    auto& items = kind == kIcon ? m_iconItems : m_textureItems;
    const auto found = items.find(clicked);
    if (found != items.end()) {
        // Destroying a list item also takes it out of its list widget. The map entry has to go
        // right after it, since its pointer is no longer valid.
        delete found->second;
        items.erase(found);
    }
    // With the id emptied, pressing delete again asks for a selection instead of deleting the same
    // asset twice.
    clicked = IString();
}

void TpQBrushGodDialog::onDeleteIconClicked()
{
    deleteClicked(kIcon);
}

void TpQBrushGodDialog::onDeleteTextureClicked()
{
    deleteClicked(kTexture);
}

// ---- the answers ----------------------------------------------------------------------

void TpQBrushGodDialog::onOkClicked()
{
    // Equal radii pass without a question. With a minimum of 30 and a maximum of 5, No keeps the
    // dialog open with both values as entered, and Yes goes on to store 5 to 30.
    if (m_minRadius > m_maxRadius) {
        const qoAlertMessage::Button answer = qoAlertMessage::showMessageDialog(
            IString(L"Min radius is bigger than Max radius!\nDo you want to continue?"), IString(),
            qoAlertMessage::kWarning, {qoAlertMessage::kNo, qoAlertMessage::kYes}, IString());
        if (answer != qoAlertMessage::kYes)
            return;
        // An inverted range would leave the clamps with a minimum above the
        // maximum: the two values are taken the right way round.
        std::swap(m_minRadius, m_maxRadius);
    }
    const qo::Reference<BrushPreset> brush = brushes().getPresetById(m_brushId);
    // Without a preset there is nothing to write to, so the dialog stays open and isn't accepted.
    if (!brush)
        return;
    brush->setRadiusRange(BrushPreset::ParamRange{m_minRadius, m_maxRadius});
    brush->setTextureId(m_chosenTextureId);
    brush->setIconId(m_chosenIconId);
    brush->setAutoCleanStrokeTip(m_autoCleanCheck->isChecked());
    brush->setUseStrokeTimer(m_strokeTimerCheck->isChecked());
    brush->setScaleSaturation(m_scaleSaturationCheck->isChecked());
    // A failed save keeps the dialog open so that the user can try again.
    if (!brush->save()) {
        alert(IString(L"Failed to save brush!"));
        return;
    }
    // Written only after the save has succeeded, so the editor's setting changes only when the
    // dialog is accepted.
    TpQBrushEditorDialogController::instance().m_alwaysShowAdvanced = m_showAdvancedCheck->isChecked();
    accept();
}

void TpQBrushGodDialog::onCancelClicked()
{
    // The preset and the editor's setting are written only by onOkClicked(), so there is nothing
    // to restore here. Changes already made to the library stay.
    reject();
}
