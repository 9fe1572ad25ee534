/*
 * Keeps a queue of scripted steps that answer and choose consume from the front, both through
 * take. A mismatch leaves the queue as it was, so the step that was due can still match a later
 * prompt. The destructor reports the steps that remain, so the script must outlive the code that
 * asks it.
 */
#include "ScriptedPrompts.h"

#include <gtest/gtest.h>

ScriptedPrompts::~ScriptedPrompts()
{
    for (const Step& step : m_steps)
        ADD_FAILURE() << "the scripted prompt \"" << step.prompt << "\" was never shown";
}

void ScriptedPrompts::expect(const std::string& prompt, int answer)
{
    m_steps.push_back({prompt, answer, {}, {}});
}

void ScriptedPrompts::expect(const std::string& prompt, int answer, std::function<void()> meanwhile)
{
    m_steps.push_back({prompt, answer, {}, std::move(meanwhile)});
}

void ScriptedPrompts::expectPanel(const std::string& panel, const std::string& path)
{
    m_steps.push_back({panel, 0, path, {}});
}

bool ScriptedPrompts::take(const std::string& prompt, Step& step)
{
    m_shown.push_back(prompt);
    if (m_steps.empty() || m_steps.front().prompt != prompt) {
        ADD_FAILURE() << "unexpected prompt \"" << prompt << "\""
                      << (m_steps.empty() ? std::string() : ", expected \"" + m_steps.front().prompt + "\"");
        return false;
    }
    step = m_steps.front();
    m_steps.pop_front();
    // The step is already off the queue here, so the callback can script or trigger further
    // prompts before this answer is returned.
    if (step.meanwhile)
        step.meanwhile();
    return true;
}

int ScriptedPrompts::answer(const std::string& prompt, int cancel)
{
    Step step;
    return take(prompt, step) ? step.answer : cancel;
}

std::string ScriptedPrompts::choose(const std::string& panel)
{
    Step step;
    return take(panel, step) ? step.path : std::string();
}
