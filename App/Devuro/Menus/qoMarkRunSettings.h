#pragma once

// How a radial menu run looks and times itself: the class-wide defaults,
// which the user's "MM" preferences may override when a run starts.
struct qoMarkRunSettings
{
    static constexpr float kMarkWindowWidth = 640.0f;

    float lineRed = 0.0f;
    float lineGreen = 1.0f / 3.0f;
    float lineBlue = 164.0f / 255.0f;
    float lineAlpha = 1.0f;
    float lineWidth = 2.0f;
    // Half the mark window less 53.
    float lineMaxLength = kMarkWindowWidth / 2.0f - 53.0f;
    double gestureSeconds = 0.1;
    double stayTimeSeconds = 0.1;
    bool drawItemDuringGesture = false;

    // The defaults with the stored "MM" preferences put in, each held to a
    // sensible range; a number that is not finite keeps the default.
    static qoMarkRunSettings fromPreferences();
    // A stored delay: milliseconds, as the key's name says, but a value below
    // 10 is seconds, which settings written before hold.  Held to 0 to 2 s.
    static double delaySeconds(float stored, double fallback);
};
