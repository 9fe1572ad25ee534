#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

// The answers a test scripts for the prompts of the main window, in order.
// Each prompt is named as it is shown: a message box by its title, the save
// question as "save question <reason>", the panels as "open panel",
// "save panel" and "export panel".  A prompt that is not the next one
// scripted, or one that comes after the script ran out, fails the test and
// is answered with Cancel; prompts left unasked fail it at the end.
class ScriptedPrompts
{
public:
    ScriptedPrompts() = default;
    ~ScriptedPrompts();
    ScriptedPrompts(const ScriptedPrompts&) = delete;
    ScriptedPrompts& operator=(const ScriptedPrompts&) = delete;

    // The next prompt and its answer: a button (OK 0, Cancel 1), the save
    // question's 1, 0 or -1, or for a panel the path chosen (empty: Cancel).
    void expect(const std::string& prompt, int answer);
    // The same, with what happens elsewhere while the prompt is shown (another
    // program changing a file): it runs as the prompt is answered.
    void expect(const std::string& prompt, int answer, std::function<void()> meanwhile);
    void expectPanel(const std::string& panel, const std::string& path);

    // The answer to a prompt shown now; cancel when it was not expected.
    int answer(const std::string& prompt, int cancel);
    // A panel's path, empty when it was not expected.
    std::string choose(const std::string& panel);

    // Every prompt shown, in order.
    std::vector<std::string> m_shown;
    // What the last panel was shown with ("folder|name").
    std::string m_lastPanelStart;

private:
    struct Step
    {
        std::string prompt;
        int answer;
        std::string path;
        std::function<void()> meanwhile;
    };
    bool take(const std::string& prompt, Step& step);

    std::deque<Step> m_steps;
};
