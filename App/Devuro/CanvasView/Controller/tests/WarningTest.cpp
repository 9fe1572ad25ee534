/*
 * Checks that each warning in the table puts up exactly one alert box, with a localised title and
 * message, the warning style, OK as the sole button and no help anchor. Two doubles do the
 * watching: one marks each string that goes through translation, the other records alerts instead
 * of showing them. Both replace a shared hook when constructed and put the earlier one back when
 * destroyed, so one case doesn't affect the next.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ControllerFixture.h"
#include "qoAlertMessage.h"
#include "qoResourceManager.h"

namespace {

// Texts come back marked as translated; nothing else is served.
class MarkingResources : public qoResourceManager
{
public:
    // The manager that was installed before is kept for the destructor to put back, so nested
    // instances have to be destroyed in the reverse order of their creation.
    MarkingResources() { m_previous = qoResourceManager::install(this); }
    ~MarkingResources() override { qoResourceManager::install(m_previous); }
    qo::Reference<ilVQMemoryImg> loadImage(const qoString::IString&, bool) override { return nullptr; }
    qoString::IString loadText(const qoString::IString&) override { return qoString::IString(); }
    qoString::IString localizedString(const qoString::IString& key) override
    {
        // "Blur / Sharpen: Layer is empty." comes back with "[fr] " in front, so a text that
        // bypassed translation shows up by its missing prefix.
        return qoString::IString((std::string("[fr] ") + key.asUTF8()).c_str(), qoString::UTF8);
    }
    qoString::IString localizedStringWithDefaultValue(const qoString::IString& key, const qoString::IString&) override
    {
        // The default value is ignored and the key is what gets marked, so the English titles
        // expected below have to match the keys.
        return localizedString(key);
    }
    qoString::IString localizedStringFromTable(const qoString::IString& key, const qoString::IString&) override
    {
        return localizedString(key);
    }
    qoString::IString localizedStringFromTableWithDefaultValue(const qoString::IString& key, const qoString::IString&,
                                                               const qoString::IString&) override
    {
        return localizedString(key);
    }

private:
    qoResourceManager* m_previous;
};

// Keeps the boxes it is asked to show and presses the default button.
class KeepingPresenter : public qoAlertMessage::Presenter
{
public:
    KeepingPresenter() { m_previous = qoAlertMessage::setPresenter(this); }
    ~KeepingPresenter() override { qoAlertMessage::setPresenter(m_previous); }
    int present(const qoAlertMessage::Alert& alert) override
    {
        // Stores a copy, because the alert is passed by reference and is examined after the
        // warning call has returned.
        alerts.push_back(alert);
        return 0;
    }
    std::vector<qoAlertMessage::Alert> alerts;

private:
    qoAlertMessage::Presenter* m_previous;
};

bool startsWith(const qoString::IString& text, const std::string& start)
{
    // A text shorter than the prefix compares unequal and gives false; starting at position 0
    // can't throw, even for an empty text.
    return std::string(text.asUTF8()).compare(0, start.size(), start) == 0;
}

TEST(ControllerWarnings, ALocalisedWarningWithOKAlone)
{
    const struct
    {
        const char* name;
        std::function<void(TpRazereVivaController&)> warn;
        const char* englishTitle;
    } cases[] = {
        {"a white marker", [](TpRazereVivaController& c) { c.warnCurrentBrushIsInvalid(); },
         "A white marker or felt tip pen is invisible. Select another brush or another color."},
        {"an empty layer", [](TpRazereVivaController& c) { c.warnEmptyLayer(); }, "Blur / Sharpen: Layer is empty."},
        {"an eraser on locked transparency", [](TpRazereVivaController& c) { c.warnEraserIsInvalid(); },
         "The Transparency of the active layer is locked. Unlock it's transparency or select another brush."},
        {"the transparent colour on locked transparency",
         [](TpRazereVivaController& c) { c.warnTransparencyBrushIsInvalid(); },
         "The transparency of the active layer is locked. Unlock its transparency to use Transparent color and "
         "remove additional pixels."},
    };
    for (const auto& c : cases) {
        // Made afresh for each case, with the doubles after the fixture: they are destroyed first,
        // so the earlier hooks are back before the fixture is torn down.
        ControllerFixture f;
        MarkingResources resources;
        KeepingPresenter boxes;
        c.warn(*f.controller);
        // Has to be an ASSERT, since front() below is undefined on an empty vector.
        ASSERT_EQ(boxes.alerts.size(), 1u) << c.name;
        const qoAlertMessage::Alert& alert = boxes.alerts.front();
        EXPECT_STREQ(alert.messageText.asUTF8(), (std::string("[fr] ") + c.englishTitle).c_str()) << c.name;
        EXPECT_TRUE(startsWith(alert.informativeText, "[fr] ")) << c.name << ": the message is localised too";
        // The marker "[fr] " is five bytes long, so an empty message would come back with size 5
        // and pass the prefix check above; more than five proves there is text behind it.
        EXPECT_GT(std::string(alert.informativeText.asUTF8()).size(), 5u) << c.name;
        EXPECT_EQ(alert.style, qoAlertMessage::kWarning) << c.name;
        EXPECT_EQ(alert.buttons, std::vector<qoAlertMessage::Button>{qoAlertMessage::kOK}) << c.name;
        EXPECT_TRUE(alert.helpAnchor.isEmpty()) << c.name;
    }
}

} // namespace
