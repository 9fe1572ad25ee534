#pragma once

// Where an item of a radial menu sits: an angle (radians, counter-clockwise
// from +x) and a distance from the menu's centre, with the compass index it was
// placed at.  Compass 0 to 15 are sixteen points 22.5 degrees apart (0 east,
// 4 north, 8 west, 12 south), 17 is straight down and 18 a free position.
class qoMarkPosition
{
public:
    static constexpr int kCompassCount = 16;
    static constexpr int kStraightDown = 17;
    static constexpr int kFree = 18;

    qoMarkPosition() = default;
    // Compass 8 is stored as -pi, not +pi: the angle is kept in (-pi, pi].
    qoMarkPosition(int compass, float distance);
    qoMarkPosition(float x, float y);

    // Keeps the compass index.
    void setPosition(float x, float y);
    // Makes the position free.
    void setRadial(float angle, float distance);

    void getPosition(float& x, float& y) const;
    void getRadial(float& angle, float& distance) const;
    float angle() const { return m_angle; }
    float distance() const { return m_distance; }
    int compass() const { return m_compass; }
    // Only east, north, west and south are not diagonal; so is nothing else,
    // straight down and free positions included.
    bool isDiagonal() const;

private:
    float m_angle = 0.0f;
    float m_distance = 0.0f;
    int m_compass = kFree;
};
