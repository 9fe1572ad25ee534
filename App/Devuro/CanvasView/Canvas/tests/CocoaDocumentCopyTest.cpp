// The paint view's document saving a copy of the current devuro document.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include "DocumentsOnDisk.h"
#include "TpCocoaDocument.h"
#include "TpDevuroDocument.h"
#include "qoIString.h"
#include "qoPathText.h"

namespace {

qoString::IString wide(const std::string& text) { return qoOS::fromUTF8(text.c_str()); }
// The value goes into the lowest byte, so x has to stay below 64: x 63 gives 252, while x 64 would
// give 256 and carry into the next byte. The canvas here is 64 wide.
unsigned redGradient(int x, int) { return 0xff000000u | unsigned(x * 4); }

TEST(CocoaDocumentCopyTest, ACopyOfTheCurrentDocumentLeavesItsNameAndChanges)
{
    DocumentsOnDisk world;
    TpDevuroDocument& current = world.newDocument();
    current.setNewCanvasSize(64, 48);
    bool opened = true;
    world.attach(current, 64, 48, opened);
    addPaintedLayer(current.GetLayerStackHandle(), "Paper", &redGradient);
    world.composite();
    ASSERT_TRUE(current.saveAs(wide(world.file("Picture.png"))));
    // Set after the save, so that a copy which cleared the flag, as a real save may, would show in
    // the check below.
    current.setDirty(true);
    const qoString::IString name = current.fileName();

    TpCocoaDocument document;
    const QString copy = QString::fromStdString(world.file("copy.png"));
    EXPECT_TRUE(document.writeTo(copy));
    EXPECT_TRUE(document.didSucceed());
    EXPECT_EQ(QSize(64, 48), QImage(copy).size());
    EXPECT_EQ(current.fileName(), name);
    EXPECT_TRUE(current.isDirty());

    // Without a current document nothing is written, and the save says so.
    world.closeDocument();
    const QString none = QString::fromStdString(world.file("none.png"));
    // The same object has just reported a success, so this also shows that a failed write replaces
    // the earlier result.
    EXPECT_FALSE(document.writeTo(none));
    EXPECT_FALSE(document.didSucceed());
    EXPECT_TRUE(QImage(none).isNull());
    document.close();
}

} // namespace
