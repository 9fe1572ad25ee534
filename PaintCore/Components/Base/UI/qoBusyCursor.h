#pragma once

// Shows the wait cursor while it lives; busy cursors nest.
class qoBusyCursor
{
public:
    qoBusyCursor();
    ~qoBusyCursor();
    qoBusyCursor(const qoBusyCursor&) = delete;
    qoBusyCursor& operator=(const qoBusyCursor&) = delete;

private:
    bool m_pushed = false; // false without a graphical application
};
