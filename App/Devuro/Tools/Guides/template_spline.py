"""The French-curve templates' outlines for the project's Python tools: each
template's table read from TpFrenchCurveTemplates.cpp beside this file, a
clamped uniform cubic B-spline sampled in template units."""
import os
import re


def outline(n, samples):
    """samples + 1 points along template n's outline, in template units."""
    source = os.path.join(os.path.dirname(os.path.abspath(__file__)), "TpFrenchCurveTemplates.cpp")
    text = open(source).read()
    table = text[text.index("kTemplate%d[] = {" % n):]
    table = table[:table.index("};")]
    ctrl = [(float(x), float(y)) for x, y in re.findall(r"\{(-?[\d.]+), (-?[\d.]+)\}", table)]
    m, spans = 3, len(ctrl) - 3
    knots = [0.0] * m + [float(i) for i in range(spans + 1)] + [float(spans)] * m

    def at(t):
        k = min(int(t), spans - 1) + m
        d = [ctrl[j + k - m] for j in range(m + 1)]
        for r in range(1, m + 1):
            for j in range(m, r - 1, -1):
                i = j + k - m
                a = (t - knots[i]) / (knots[i + m - r + 1] - knots[i])
                d[j] = ((1 - a) * d[j - 1][0] + a * d[j][0], (1 - a) * d[j - 1][1] + a * d[j][1])
        return d[m]

    return [at(spans * i / float(samples)) for i in range(samples + 1)]
