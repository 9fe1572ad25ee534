/*
 * Stands in for the colour windows in tests and records their calls as text. The constructor
 * installs the three recorders and the destructor removes them. They share one log, so a test can
 * check the order of calls across windows.
 */
#include "RecordingColourWindows.h"

#include <sstream>

RecordingColourWindows::RecordingColourWindows()
{
    TpColorPalettePaneController::install(&m_palette);
    TpQColorEditorWindowController::install(&m_editor);
    TpSystemColorEditorController::install(&m_system);
}

RecordingColourWindows::~RecordingColourWindows()
{
    // Null is installed, not what was there before, so two of these objects must not overlap in
    // life.
    TpColorPalettePaneController::install(nullptr);
    TpQColorEditorWindowController::install(nullptr);
    TpSystemColorEditorController::install(nullptr);
}

std::string RecordingColourWindows::text(const PaintColor& c)
{
    std::ostringstream out;
    // Default stream formatting drops trailing zeros: 1, 0.5, 0, 1 becomes "1 0.5 0 1".
    out << c.r << ' ' << c.g << ' ' << c.b << ' ' << c.a;
    return out.str();
}

void RecordingColourWindows::Palette::onShow()
{
    m_log.push_back("palette.onShow");
    // Set before the signal, so a listener that asks isVisible() gets the new state; the log entry
    // comes before any calls the listener makes.
    m_visible = true;
    shown.send();
}

void RecordingColourWindows::Palette::onClose()
{
    m_log.push_back("palette.onClose");
    m_visible = false;
    closed.send();
}

void RecordingColourWindows::Palette::setColor(const PaintColor& colour, bool notify)
{
    // The flag is only logged; no colorChanged is sent for it.
    m_log.push_back("palette.setColor " + text(colour) + (notify ? " true" : " false"));
    m_colour = colour;
}

void RecordingColourWindows::Palette::setPanePosition(double x, double y)
{
    std::ostringstream out;
    out << "palette.setPanePosition " << x << ' ' << y;
    m_log.push_back(out.str());
    m_x = x;
    m_y = y;
}

void RecordingColourWindows::Editor::pushEyeDropperButton() { m_log.push_back("editor.pushEyeDropperButton"); }

void RecordingColourWindows::Editor::popEyeDropperButton() { m_log.push_back("editor.popEyeDropperButton"); }

void RecordingColourWindows::Editor::onEyeDropperChangedColor(const PaintColor& colour)
{
    m_log.push_back("editor.onEyeDropperChangedColor " + text(colour));
}

void RecordingColourWindows::Editor::restorePreColor() { m_log.push_back("editor.restorePreColor"); }

void RecordingColourWindows::SystemEditor::pushEyeDropperButton() { m_log.push_back("system.pushEyeDropperButton"); }

void RecordingColourWindows::SystemEditor::popEyeDropperButton() { m_log.push_back("system.popEyeDropperButton"); }
