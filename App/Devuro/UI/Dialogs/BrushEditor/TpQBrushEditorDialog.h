#pragma once

#include "BrushPreset.h"
#include "qoIString.h"

// The brush properties window's vocabulary shared with its controller and
// the brush resize tool: the descriptor of one slider row, the capture types
// of the texture list and the tilt options.  The window itself builds its
// widgets from these.
class TpQBrushEditorDialog
{
public:
    // One slider row.  m_index is the row's slot in its tab (0 to 18 on the
    // Advanced tab, 0 to 8 on the Basic tab, 0 to 3 for a medium's rows);
    // m_id is the id the slider reports changes with (-1 for a medium's rows
    // and the angle).  m_scale multiplies the stored value for display.
    struct Param
    {
        int m_index = -1;
        int m_id = -1;
        qoString::IString m_label;
        bool m_labelLocalized = false;
        float m_min = 0;
        float m_max = 0;
        float m_step = 0;
        float m_value = 0;
        BrushPreset::FormatStyle m_formatStyle = BrushPreset::kFormatNumber;
        int m_decimals = 0;
        int m_scale = 1;

        void setRangeStep(float min, float max, float step, BrushPreset::FormatStyle style, int decimals, int scale)
        {
            m_min = min;
            m_max = max;
            m_step = step;
            m_formatStyle = style;
            m_decimals = decimals;
            m_scale = scale;
        }
    };

    // The texture list's choices; each selects a texture type of the brush.
    enum CaptureType { kCaptureOff = 0, kCaptureShapeColor = 1, kCaptureShape = 2 };
    // The tilt selector's choices, each the rotation type of its number.
    enum TiltOption { kTiltOff = 0, kTiltRotateToStroke = 1, kTiltStylus = 2 };
};
