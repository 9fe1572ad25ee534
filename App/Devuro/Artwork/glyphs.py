"""The glyphs of the drawn artwork: one picture per command, in a 24-unit box,
as SVG elements drawn with the current stroke colour (`{g}`) and the body
colour behind them (`{b}`).  compose.py places and scales them; the same
glyph stands for the same command on every control."""

# Each glyph is a list of SVG elements; "{g}" is the glyph colour, "{b}" the
# body colour, "{w}" the stroke width in glyph units.
S = 'fill="none" stroke="{g}" stroke-width="{w}" stroke-linecap="round" stroke-linejoin="round"'
F = 'fill="{g}" stroke="none"'


def p(d, style=S):
    return f'<path d="{d}" {style}/>'


def c(x, y, r, style=S):
    return f'<circle cx="{x}" cy="{y}" r="{r}" {style}/>'


GLYPHS = {
    # painting
    "brush": [p("M20.5 3.5 L12.5 11.5"),
              p("M12.5 11.5 C9 10.5 6.5 13 6.5 16 C6.5 18.5 5 20 3 21 C8.5 21.5 14 19 13.5 13.5 Z", F)],
    "eraser": [p("M3.5 15 L12 6.5 L19.5 14 L11 22.5 Z"), p("M7.5 11 L15.5 18.5"), p("M11 22.5 L21 22.5"),
               p("M3.5 15 L7.5 11 L15.5 18.5 L11 22.5 Z", F)],
    "bucket": [p("M4 11 L11 4 L19 12 L12 19 Z"), p("M8 7.5 L5 4.5"), p("M4 11 L19 12"),
               p("M20.5 15 C19 17.5 19 19.5 20.5 19.5 C22 19.5 22 17.5 20.5 15 Z", F)],
    "gradient": ['<rect x="3" y="7" width="18" height="10" rx="1.5" fill="url(#ramp)" stroke="{g}" '
                 'stroke-width="{w}"/>'],
    "pencil": [p("M5 19 L6.5 14 L17 3.5 L20.5 7 L10 17.5 Z"), p("M14.5 6 L18 9.5"), p("M5 19 L6.5 14 L10 17.5 Z", F)],
    "pen": [p("M12 21 L6 12 L12 3 L18 12 Z"), p("M12 21 L12 13"), c(12, 11, 1.5, F)],
    "airbrush": [p("M9 16 L19 6 M16.5 3.5 L21.5 8.5"), p("M9 16 L6 13"),
                 c(4, 20, 1.1, F), c(7, 21, 1.1, F), c(3, 17, 1.1, F)],
    "marker": [p("M6 18 L15 4 L20 7 L11 21 Z"), p("M6 18 L4 21 L9 22 L11 21 Z", F)],
    "smear": [p("M3 15 C7 9 10 19 14 13 C17 8.5 19 11 21 8"), p("M3 20 C7 14 10 24 14 18", S + ' opacity="0.45"')],
    "chisel": [p("M8 20 L8 10 L16 4 L16 14 Z"), p("M8 20 L16 14 L16 17 L8 23 Z", F)],
    "felt": [p("M9 3 L15 3 L15 14 L9 14 Z"), p("M9 14 L12 21 L15 14 Z", F)],
    # navigation
    "undo": [p("M9 3.5 L4.5 8 L9 12.5"), p("M4.5 8 L14 8 A6 6 0 0 1 14 20 L8 20")],
    "pointer": [p("M2 2 L2 19 L6.5 15 L9.5 21.5 L12.5 20 L9.5 13.8 L15.5 13.8 Z", 'fill="{g}" stroke="{g}" '
                  'stroke-width="{w}" stroke-linejoin="round"')],
    "magnifier": [c(10, 10, 6.5), p("M14.8 14.8 L20.5 20.5")],
    "pan": [p("M12 3 L12 21 M3 12 L21 12"), p("M9 6 L12 3 L15 6 M9 18 L12 21 L15 18 M6 9 L3 12 L6 15 M18 9 L21 12 L18 15")],
    "panzoom": [p("M12 2.5 L12 6 M12 18 L12 21.5 M2.5 12 L6 12 M18 12 L21.5 12"),
                p("M9.5 4.5 L12 2 L14.5 4.5 M9.5 19.5 L12 22 L14.5 19.5 M4.5 9.5 L2 12 L4.5 14.5 M19.5 9.5 L22 12 "
                  "L19.5 14.5"), c(11, 11, 3.5), p("M13.6 13.6 L16 16")],
    "rotate": [p("M19 12 A7 7 0 1 1 15.5 5.9"), p("M12.5 3.5 L16 6 L13 9.5")],
    "fit": [p("M3 8 L3 3 L8 3 M16 3 L21 3 L21 8 M21 16 L21 21 L16 21 M8 21 L3 21 L3 16"),
            '<rect x="7.5" y="7.5" width="9" height="9" rx="1" fill="none" stroke="{g}" stroke-width="{w}"/>'],
    "actualsize": ['<rect x="4" y="4" width="16" height="16" rx="1.5" fill="none" stroke="{g}" stroke-width="{w}"/>',
                   p("M9 9 L15 9 L15 15 L9 15 Z", F)],
    # drawing aids
    "ruler": [p("M2.5 15.5 L15.5 2.5 L21.5 8.5 L8.5 21.5 Z"), p("M6 12 L8 14 M9 9 L12 12 M12 6 L14 8 M15 3 L18 6")],
    "ellipse": ['<ellipse cx="12" cy="12" rx="9" ry="6" fill="none" stroke="{g}" stroke-width="{w}"/>'],
    "symmetryx": [p("M12 2.5 L12 21.5", S + ' stroke-dasharray="2 2"'), p("M9 7 L3.5 12 L9 17 Z"), p("M15 7 L20.5 12 L15 17 Z", F)],
    "symmetryy": [p("M2.5 12 L21.5 12", S + ' stroke-dasharray="2 2"'), p("M7 9 L12 3.5 L17 9 Z"), p("M7 15 L12 20.5 L17 15 Z", F)],
    "layers": [p("M12 4 L21 8.5 L12 13 L3 8.5 Z", F), p("M3 12.5 L12 17 L21 12.5"), p("M3 16.5 L12 21 L21 16.5")],
    # editing
    "transform": ['<rect x="5" y="5" width="14" height="14" fill="none" stroke="{g}" stroke-width="{w}"/>',
                  p("M3 3 H7 V7 H3 Z M17 3 H21 V7 H17 Z M3 17 H7 V21 H3 Z M17 17 H21 V21 H17 Z", F)],
    "selectrect": ['<rect x="3.5" y="5.5" width="17" height="13" fill="none" stroke="{g}" stroke-width="{w}" '
                   'stroke-dasharray="3 2.2"/>'],
    "lasso": ['<ellipse cx="13" cy="9" rx="8" ry="5.5" fill="none" stroke="{g}" stroke-width="{w}"/>',
              p("M8 13 C6.5 15 8.5 17 7 19.5 C6 21 4.5 21.5 4 21.5"), c(8.2, 13.8, 1.4, F)],
    "polylasso": [p("M5 13 L8 4 L20 6 L17 15 Z", S + ' stroke-dasharray="3 2"'), p("M5 13 L4 20"), c(5, 13, 1.6, F)],
    "wand": [p("M4 20 L14 10"), p("M17 3 L17.8 6.2 L21 7 L17.8 7.8 L17 11 L16.2 7.8 L13 7 L16.2 6.2 Z", F),
             p("M10.5 3.5 L10.5 5.5 M9.5 4.5 L11.5 4.5 M20 13 L20 15 M19 14 L21 14")],
    "crop": [p("M7 2.5 L7 17 L21.5 17 M2.5 7 L17 7 L17 21.5")],
    "clear": ['<rect x="4" y="4" width="16" height="16" rx="1.5" fill="none" stroke="{g}" stroke-width="{w}"/>',
              p("M8.5 8.5 L15.5 15.5 M15.5 8.5 L8.5 15.5")],
    "cut": [c(6.5, 18, 3), c(17.5, 18, 3), p("M8.6 15.8 L17 3 M15.4 15.8 L7 3")],
    "copy": ['<rect x="8" y="8" width="12" height="13" rx="1.5" fill="{b}" stroke="{g}" stroke-width="{w}"/>',
             p("M16 5 L16 4.5 A1.5 1.5 0 0 0 14.5 3 L5.5 3 A1.5 1.5 0 0 0 4 4.5 L4 14.5 A1.5 1.5 0 0 0 5.5 16 L6 16")],
    "paste": ['<rect x="4.5" y="4.5" width="15" height="17" rx="1.5" fill="none" stroke="{g}" stroke-width="{w}"/>',
              p("M9 3 L15 3 L15 7 L9 7 Z", F), p("M8 12 L16 12 M8 16 L14 16")],
    # files
    "open": [p("M3 19 L3 5 L9 5 L11 7.5 L19 7.5 L19 10"), p("M3 19 L6.5 10 L22 10 L18.5 19 Z", F)],
    "save": [p("M4 14 L4 20 L20 20 L20 14"), p("M12 3 L12 15"), p("M7.5 10.5 L12 15 L16.5 10.5")],
    "new": [p("M5 3 L14 3 L19 8 L19 21 L5 21 Z"), p("M14 3 L14 8 L19 8"), p("M12 11 L12 18 M8.5 14.5 L15.5 14.5")],
    "prev": [p("M15 4 L7 12 L15 20")],
    "next": [p("M9 4 L17 12 L9 20")],
    "rotateccw": ['<rect x="9" y="9" width="11" height="11" rx="1" fill="none" stroke="{g}" stroke-width="{w}"/>',
                  p("M4 12 A8 8 0 0 1 12 4"), p("M9 2 L12 4 L9.5 7")],
    "rotatecw": ['<rect x="4" y="9" width="11" height="11" rx="1" fill="none" stroke="{g}" stroke-width="{w}"/>',
                 p("M20 12 A8 8 0 0 0 12 4"), p("M15 2 L12 4 L14.5 7")],
    "addimage": ['<rect x="2.5" y="5" width="15" height="13" rx="1.5" fill="none" stroke="{g}" stroke-width="{w}"/>',
                 p("M2.5 16 L7.5 11 L11 14.5 L13 12.5 L17.5 17"), c(12.5, 9, 1.5, F),
                 p("M19.5 14 L19.5 22 M15.5 18 L23.5 18")],
    # the canvas and the layer turned over
    "mirrorcanvas": [p("M12 2.5 L12 21.5", S + ' stroke-dasharray="2 2"'), p("M9.5 5 L3 19 L9.5 19 Z"),
                     p("M14.5 5 L21 19 L14.5 19 Z", F)],
    "mirrorlayer": [p("M12 13 L21 17 L12 21 L3 17 Z"), p("M3 7 L9 7 M15 7 L21 7"), p("M6 4 L3 7 L6 10 M18 4 L21 7 L18 10")],
    "flipvertical": [p("M3 15.5 L12 11.5 L21 15.5 L12 19.5 Z"), p("M12 2.5 L12 9"), p("M9 5 L12 2 L15 5 M9 6.5 L12 9.5 L15 6.5")],
    # the interface: a window, with or without title bar, with the ring or the nub in a corner
    "ui_titles_ring_left": ['<rect x="2.5" y="3.5" width="19" height="17" rx="1.5" fill="none" stroke="{g}" stroke-width="{w}"/>',
                            p("M2.5 7.5 L21.5 7.5"), p("M2.5 13 A7.5 7.5 0 0 1 10 20.5 L2.5 20.5 Z", F)],
    "ui_full_ring_left": ['<rect x="2.5" y="3.5" width="19" height="17" rx="1.5" fill="none" stroke="{g}" stroke-width="{w}"/>',
                          p("M2.5 13 A7.5 7.5 0 0 1 10 20.5 L2.5 20.5 Z", F), p("M15 7 L18.5 7 L18.5 10.5 M9 7 L5.5 7")],
    "ui_titles_nub_left": ['<rect x="2.5" y="3.5" width="19" height="17" rx="1.5" fill="none" stroke="{g}" stroke-width="{w}"/>',
                           p("M2.5 7.5 L21.5 7.5"), p("M2.5 17 A3.5 3.5 0 0 1 6 20.5 L2.5 20.5 Z", F)],
    "ui_full_nub_left": ['<rect x="2.5" y="3.5" width="19" height="17" rx="1.5" fill="none" stroke="{g}" stroke-width="{w}"/>',
                         p("M2.5 17 A3.5 3.5 0 0 1 6 20.5 L2.5 20.5 Z", F), p("M15 7 L18.5 7 L18.5 10.5 M9 7 L5.5 7")],
    "ringleft": ['<rect x="2.5" y="3.5" width="19" height="17" rx="1.5" fill="none" stroke="{g}" stroke-width="{w}"/>',
                 p("M2.5 13 A7.5 7.5 0 0 1 10 20.5 L2.5 20.5 Z", F), p("M19 11 L13 11 M15.5 8.5 L13 11 L15.5 13.5")],
    "interface": ['<rect x="2.5" y="3.5" width="19" height="17" rx="1.5" fill="none" stroke="{g}" stroke-width="{w}"/>',
                  p("M2.5 12 A8.5 8.5 0 0 1 11 20.5"), p("M2.5 15.5 A5 5 0 0 1 7.5 20.5 L2.5 20.5 Z", F)],
    # brushes and colours
    "swap": [p("M4 9 L17 9 M13.5 5.5 L17 9 L13.5 12.5"), p("M20 15 L7 15 M10.5 11.5 L7 15 L10.5 18.5")],
    "brusheditor": [p("M14.5 2.5 L9 8"), p("M9 8 C6.5 7.5 5 9.5 5 11.5 C5 13 4 14 3 14.5 C6.5 15 9.5 13 9.5 10 Z", F),
                    p("M3 19 L21 19 M13 14 L21 14"), c(8, 19, 2, F), c(17, 14, 2, F)],
    "swatches": [c(8, 9, 5, 'fill="#D8453A" stroke="{g}" stroke-width="{w}"'),
                 c(16, 9, 5, 'fill="#3F7FD4" stroke="{g}" stroke-width="{w}"'),
                 c(12, 16, 5, 'fill="#E8C23A" stroke="{g}" stroke-width="{w}"')],
    "setsquare": [p("M3 21 L3 3 L21 21 Z"), p("M7 17 L7 12.5 L11.5 17 Z"), p("M3 7 L5.5 7 M3 11 L5 11 M3 15 L5.5 15")],
    "sheet": [p("M5 3 L14 3 L19 8 L19 21 L5 21 Z"), p("M14 3 L14 8 L19 8"), p("M8.5 12 L15.5 12 M8.5 16 L15.5 16")],
    # marks
    "close": [p("M6.5 6.5 L17.5 17.5 M17.5 6.5 L6.5 17.5")],
    "plus": [p("M12 5 L12 19 M5 12 L19 12")],
    "minus": [p("M5 12 L19 12")],
    "bell": [p("M6 17 L6 11 A6 6 0 0 1 18 11 L18 17 L20 19 L4 19 Z", F), p("M10 21 A2 2 0 0 0 14 21")],
    "dot": [c(12, 12, 4, F)],
    # the tool bar's own commands
    "deselect": ['<rect x="3.5" y="5.5" width="17" height="13" fill="none" stroke="{g}" stroke-width="{w}" '
                 'stroke-dasharray="3 2"/>', p("M9 9 L15 15 M15 9 L9 15")],
    "textlayer": [p("M5 5 L19 5 M12 5 L12 20 M9 20 L15 20")],
    "quicktransform": ['<rect x="4" y="7" width="13" height="13" fill="none" stroke="{g}" stroke-width="{w}"/>',
                       p("M17 2.5 L14 8 L18 8 L15 13.5", S)],
    "warp": [p("M3 6 C8 3 16 9 21 6 M3 12 C8 9 16 15 21 12 M3 18 C8 15 16 21 21 18"), p("M7 5 L7 19 M17 7 L17 21")],
    "perspective": [p("M2.5 20 L12 5 L21.5 20 Z"), p("M12 5 L12 20 M7 12.5 L17 12.5")],
    "free": [p("M3 17 C6 6 9 6 11 12 C13 18 16 18 21 7")],
    "steady": [p("M3 15 C7 7 12 7 13 12 C14 17 18 17 21 9"), c(3, 15, 1.6, F), c(21, 9, 1.6, F)],
    "line": [p("M4 20 L20 4"), c(4, 20, 1.6, F), c(20, 4, 1.6, F)],
    "rectshape": ['<rect x="4" y="6" width="16" height="12" fill="none" stroke="{g}" stroke-width="{w}"/>'],
    "polyline": [p("M3 18 L8 7 L14 15 L21 5"), c(8, 7, 1.4, F), c(14, 15, 1.4, F)],
    "oval": [c(12, 12, 8)],
    "styles": [p("M4 6 L20 6", 'fill="none" stroke="{g}" stroke-width="1" stroke-linecap="round"'),
               p("M4 12 L20 12"), p("M4 18.5 L20 18.5", 'fill="none" stroke="{g}" stroke-width="3.5" '
                                    'stroke-linecap="round"')],
    "library": [p("M4 4 L8 4 L8 20 L4 20 Z"), p("M10 4 L14 4 L14 20 L10 20 Z"), p("M16 5 L19.5 4 L22 19.5 L18.5 20.5 Z")],
    "crosshair": [c(12, 12, 4.5), p("M12 2 L12 7 M12 17 L12 22 M2 12 L7 12 M17 12 L22 12")],
    "scalediag": [p("M5 19 L19 5"), p("M5 12 L5 19 L12 19 M12 5 L19 5 L19 12")],
    "scaleh": [p("M3 12 L21 12"), p("M7 8 L3 12 L7 16 M17 8 L21 12 L17 16")],
    "scalev": [p("M12 3 L12 21"), p("M8 7 L12 3 L16 7 M8 17 L12 21 L16 17")],
    "scalediagl": [p("M5 5 L19 19"), p("M5 12 L5 5 L12 5 M12 19 L19 19 L19 12")],
    # the French-curve templates' outlines: slender, broad with a hook, round with loops
    "curve1": [p("M3 13 C3 9 8 8 12 9 C16 10 19 8 21 10 C22 12 19 13 16 13 C12 13 9 16 5 16 C3.5 16 3 14.5 3 13 Z")],
    "curve2": [p("M4 14 C3 8 8 5 13 6 C18 7 21 10 20 14 C19 17 16 16 15 14 C14 12 11 12 9 14 C7 17 4.5 17 4 14 Z")],
    "curve3": [p("M12 4 C17 4 21 8 21 12 C21 17 17 20 12 20 C7 20 3 17 3 12 C3 9 5 7 8 7 C10 7 10 10 8 10"),
               c(15, 13, 2.5)],
    "flip": [p("M4 9 A8 6 0 0 1 20 9"), p("M17 5.5 L20 9 L16 10.5"), p("M20 15 A8 6 0 0 1 4 15"), p("M7 18.5 L4 15 L8 13.5")],
    "dropper": [p("M3 21 L4 17 L14 7 L17 10 L7 20 Z"), p("M13 5 L19 11"), p("M16 3 A2.5 2.5 0 0 1 21 8 L18.5 10.5 L13.5 5.5 Z", F)],
    "no": [c(12, 12, 8), p("M6.4 6.4 L17.6 17.6")],
    "pin": [p("M8.5 3.5 L15.5 3.5 M10 3.5 L10 9.5 L7 13 L17 13 L14 9.5 L14 3.5"), p("M12 13 L12 21")],
    "grip": [c(9, 8, 1.3, F), c(15, 8, 1.3, F), c(9, 12, 1.3, F), c(15, 12, 1.3, F), c(9, 16, 1.3, F), c(15, 16, 1.3, F)],
    "solid": ['<rect x="5" y="5" width="14" height="14" rx="1.5" fill="{g}"/>'],
    "radial": [c(12, 12, 8, 'fill="url(#glow)" stroke="{g}" stroke-width="{w}"')],
    "size": [c(12, 12, 2.5, F), c(12, 12, 7.5), p("M20 4 L22 2 M4 20 L2 22")],
    # the fill's kinds and the gradient turned round
    "reverse": ['<rect x="3" y="9" width="18" height="6" rx="1" fill="url(#ramp)" stroke="{g}" stroke-width="{w}"/>',
                p("M6 5 L18 5 M15.5 2.5 L18 5 L15.5 7.5"), p("M18 19 L6 19 M8.5 16.5 L6 19 L8.5 21.5")],
    # the warp's distort mode: a box pulled out of square by its corners
    "distort": [p("M4 6 L19 3.5 L21 19 L6.5 17.5 Z"),
                p("M2.5 4.5 H5.5 V7.5 H2.5 Z M17.5 2 H20.5 V5 H17.5 Z M19.5 17.5 H22.5 V20.5 H19.5 Z "
                  "M5 16 H8 V19 H5 Z", F)],
    # the crop's proportions: two links held together, or pulled apart
    "linked": [p("M10.5 8.5 L7.5 8.5 A3.5 3.5 0 0 0 7.5 15.5 L10.5 15.5"),
               p("M13.5 8.5 L16.5 8.5 A3.5 3.5 0 0 1 16.5 15.5 L13.5 15.5"), p("M8.5 12 L15.5 12")],
    "unlinked": [p("M9.5 8.5 L6.5 8.5 A3.5 3.5 0 0 0 6.5 15.5 L9.5 15.5"),
                 p("M14.5 8.5 L17.5 8.5 A3.5 3.5 0 0 1 17.5 15.5 L14.5 15.5"),
                 p("M12 3 L12 6 M12 18 L12 21 M8 4.5 L9.5 6.5 M16 4.5 L14.5 6.5")],
    # the symmetry about a centre: the sectors' lines through it
    "symmetryradial": [c(12, 12, 9),
                       p("M12 3 L12 21 M4.2 7.5 L19.8 16.5 M4.2 16.5 L19.8 7.5", S + ' stroke-dasharray="2 2"'),
                       p("M12 12 L12 3 A9 9 0 0 1 19.8 7.5 Z", F)],
    # strokes mirrored about the centre line, stopping at it or crossing it
    "stopcenter": [p("M12 2.5 L12 21.5", S + ' stroke-dasharray="2 2"'), p("M3 8 C6 6 8 10 10 8"),
                   p("M21 8 C18 6 16 10 14 8"), p("M3 16 C6 14 8 18 10 16"), p("M21 16 C18 14 16 18 14 16")],
    "crosscenter": [p("M12 2.5 L12 21.5", S + ' stroke-dasharray="2 2"'), p("M2.5 9 C7 4 17 14 21.5 9"),
                    p("M2.5 15 C7 20 17 10 21.5 15")],
    # the image's adjustments
    "brightness": [c(12, 12, 5), p("M12 7 A5 5 0 0 1 12 17 Z", F),
                   p("M12 2 L12 4 M12 20 L12 22 M2 12 L4 12 M20 12 L22 12 M4.9 4.9 L6.3 6.3 M17.7 17.7 L19.1 19.1 "
                     "M4.9 19.1 L6.3 17.7 M17.7 6.3 L19.1 4.9")],
    "saturation": [p("M12 3 C16 8.5 18.5 11.5 18.5 15 A6.5 6.5 0 0 1 5.5 15 C5.5 11.5 8 8.5 12 3 Z"),
                   p("M6 14.5 L18 14.5 A6 6 0 0 1 6 14.5 Z", F)],
    "balance": [p("M4 6 L20 6 M4 12 L20 12 M4 18 L20 18"),
                c(9, 6, 2.2, 'fill="#D8453A" stroke="{g}" stroke-width="{w}"'),
                c(15, 12, 2.2, 'fill="#3E9F4A" stroke="{g}" stroke-width="{w}"'),
                c(11, 18, 2.2, 'fill="#3F7FD4" stroke="{g}" stroke-width="{w}"')],
    "grayscale": ['<rect x="3.5" y="5" width="17" height="14" rx="1.5" fill="none" stroke="{g}" stroke-width="{w}"/>',
                  p("M3.5 6.5 A1.5 1.5 0 0 1 5 5 L9 5 L9 19 L5 19 A1.5 1.5 0 0 1 3.5 17.5 Z", F),
                  '<rect x="9" y="5" width="6" height="14" fill="{g}" fill-opacity="0.45"/>'],
    "invert": [c(12, 12, 8), p("M12 4 A8 8 0 0 0 12 20 Z", F)],
    "copymerged": [p("M16 5 L16 4.5 A1.5 1.5 0 0 0 14.5 3 L5.5 3 A1.5 1.5 0 0 0 4 4.5 L4 14.5 A1.5 1.5 0 0 0 5.5 16 L6 16"),
                   '<rect x="8" y="8" width="12" height="13" rx="1.5" fill="{b}" stroke="{g}" stroke-width="{w}"/>',
                   p("M14 11 L17.5 13 L14 15 L10.5 13 Z", F), p("M10.5 16 L14 18 L17.5 16")],
    "selectall": ['<rect x="3.5" y="5.5" width="17" height="13" fill="none" stroke="{g}" stroke-width="{w}" '
                  'stroke-dasharray="3 2.2"/>', '<rect x="7" y="9" width="10" height="6" fill="{g}"/>'],
    "flipcanvasvert": [p("M2.5 12 L21.5 12", S + ' stroke-dasharray="2 2"'), p("M5 9.5 L19 3 L19 9.5 Z"),
                       p("M5 14.5 L19 21 L19 14.5 Z", F)],
    # the brush kinds without a tool picture of their own
    "blur": [c(12, 12, 3, F), c(12, 12, 6, S + ' opacity="0.6"'), c(12, 12, 9, S + ' opacity="0.3"')],
    "sharpen": [p("M12 2.5 L21 19.5 L3 19.5 Z"), p("M12 9 L16 17 L8 17 Z", F)],
    # the busy cursor: an hourglass
    "hourglass": [p("M6 3 L18 3 M6 21 L18 21"), p("M7 3 C7 9 17 9 17 3 M7 21 C7 15 17 15 17 21 M7 3 C7 9 12 10 12 12 "
                                                  "C12 14 7 15 7 21 M17 3 C17 9 12 10 12 12 C12 14 17 15 17 21"),
                  p("M9 19.5 L15 19.5 L12 16.5 Z", F)],
    # the tool ring's custom menu buttons: one to five dots
    "dots1": [c(12, 12, 2.5, F)],
    "dots2": [c(8, 12, 2.5, F), c(16, 12, 2.5, F)],
    "dots3": [c(6, 12, 2.2, F), c(12, 12, 2.2, F), c(18, 12, 2.2, F)],
    "dots4": [c(8, 8, 2.2, F), c(16, 8, 2.2, F), c(8, 16, 2.2, F), c(16, 16, 2.2, F)],
    "dots5": [c(7, 7, 2, F), c(17, 7, 2, F), c(12, 12, 2, F), c(7, 17, 2, F), c(17, 17, 2, F)],
}
