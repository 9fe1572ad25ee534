#pragma once

#include <string>

// A parsed address, as far as the web view uses one: its text form.  The
// network services' own address type takes this one's place.
namespace hef {

class HfURISyntax
{
public:
    explicit HfURISyntax(std::string text) : m_text(std::move(text)) {}

    // The address as UTF-8 text.
    std::string toString() const { return m_text; }

private:
    std::string m_text;
};

} // namespace hef
