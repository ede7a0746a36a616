#!/usr/bin/env python3
"""Builds the game's screen files, data/screens/*.DAT, in code page 437.

Every picture is drawn on a cell canvas and written as ANSI: the cursor is
placed with ESC [row;colH, colours are set with SGR 0, 1, 5, 30-37 and 40-47
only, nothing is drawn below row 23 or in column 80 of row 23 (the caller's
text window scrolls there), and each file starts with ESC [0m and ends with
ESC [0m and a DOS end-of-file byte, which the door's sender never sends.

The game writes its own texts onto some of these screens (the menu entries,
the question and its answers, the score); those cells are left blank here and
the pictures are built around them.

Usage: make_screens.py [OUTPUT_DIR]   (default: data/screens of the source tree)
Look at the result with the preview tool, several files drawn in turn:
    knowloft-preview --png /tmp/closing.png data/screens/0006.DAT data/screens/0005.DAT
"""

import os
import sys

ESC = "\x1b"
END_OF_FILE = b"\x1a"
ROWS, COLS = 23, 80

# The sixteen PC colours.
BLACK, BLUE, GREEN, CYAN, RED, MAGENTA, BROWN, GREY = range(8)
DARK_GREY, LIGHT_BLUE, LIGHT_GREEN, LIGHT_CYAN = 8, 9, 10, 11
LIGHT_RED, LIGHT_MAGENTA, YELLOW, WHITE = 12, 13, 14, 15

# One palette for every screen: deep blue frames with cyan corners, gold
# titles, white text, yellow keys.
FRAME = LIGHT_BLUE
FRAME_ACCENT = LIGHT_CYAN
PANEL = CYAN
SHADE = BLUE
TITLE = YELLOW
TEXT = GREY
BRIGHT_TEXT = WHITE
KEY = YELLOW
LABEL = LIGHT_GREEN

# PC colour number to the ANSI colour digit.
ANSI_DIGIT = [0, 4, 2, 6, 1, 5, 3, 7]

DOUBLE = dict(h="═", v="║", tl="╔", tr="╗", bl="╚", br="╝", lt="╠", rt="╣")
SINGLE = dict(h="─", v="│", tl="┌", tr="┐", bl="└", br="┘", lt="├", rt="┤")


class Canvas:
    """Cells of rows 1..23, columns 1..80; a cell never drawn is not sent."""

    def __init__(self):
        self.cells = {}

    def put(self, row, col, text, fg=TEXT, bg=BLACK, blink=False):
        for i, ch in enumerate(text):
            self.cell(row, col + i, ch, fg, bg, blink)

    def cell(self, row, col, ch, fg, bg=BLACK, blink=False):
        if not (1 <= row <= ROWS and 1 <= col <= COLS) or (row, col) == (ROWS, COLS):
            raise ValueError(f"cell {row},{col} is outside the drawing area")
        if not 0 <= bg <= 7:
            raise ValueError("backgrounds are the eight dark colours")
        ch.encode("cp437")  # refuses anything the PC cannot show
        if ord(ch) < 32 or ord(ch) == 127:
            raise ValueError("control bytes do not belong in a picture")
        self.cells[(row, col)] = (ch, fg, bg, blink)

    def centre(self, row, text, fg=TEXT, bg=BLACK, left=1, right=COLS, blink=False):
        col = left + (right - left + 1 - len(text)) // 2
        self.put(row, col, text, fg, bg, blink)
        return col

    def runs(self, row, col, pieces):
        """Text in several colours: pieces of (text, fg)."""
        for text, fg in pieces:
            self.put(row, col, text, fg)
            col += len(text)
        return col

    def box(self, top, left, bottom, right, style=DOUBLE, fg=FRAME, corner_fg=None):
        corner_fg = fg if corner_fg is None else corner_fg
        self.put(top, left + 1, style["h"] * (right - left - 1), fg)
        self.put(bottom, left + 1, style["h"] * (right - left - 1), fg)
        for row in range(top + 1, bottom):
            self.cell(row, left, style["v"], fg)
            self.cell(row, right, style["v"], fg)
        self.cell(top, left, style["tl"], corner_fg)
        self.cell(top, right, style["tr"], corner_fg)
        self.cell(bottom, left, style["bl"], corner_fg)
        self.cell(bottom, right, style["br"], corner_fg)

    def rule(self, row, left, right, style=SINGLE, fg=FRAME):
        """A dividing line inside a box, joined to its sides."""
        self.put(row, left + 1, style["h"] * (right - left - 1), fg)
        self.cell(row, left, style["lt"], fg)
        self.cell(row, right, style["rt"], fg)

    def caption(self, row, left, right, text, fg=TITLE, mark_fg=FRAME_ACCENT, marks="╡╞"):
        """A title set into a frame line: ╡ text ╞, centred."""
        width = len(text) + 4
        col = left + (right - left + 1 - width) // 2
        self.cell(row, col, marks[0], mark_fg)
        self.put(row, col + 1, f" {text} ", fg)
        self.cell(row, col + width - 1, marks[1], mark_fg)

    def pixels(self, top, left, picture, colours, shadow=None):
        """Pixel art two pixels to a cell with half blocks.

        `picture` is rows of characters, "." for no pixel; `colours` maps the
        other characters to a colour, or is a list giving a colour per pixel
        row. With `shadow` every pixel casts one of that (dark) colour one
        pixel down and to the right.
        """
        grid = {}
        for y, line in enumerate(picture):
            for x, ch in enumerate(line):
                if ch != ".":
                    grid[(y, x)] = colours[y] if isinstance(colours, list) else colours[ch]
        if shadow is not None:
            for (y, x) in list(grid):
                grid.setdefault((y + 1, x + 1), shadow)
        height = max(y for y, _ in grid) + 1
        width = max(x for _, x in grid) + 1
        for cell_row in range((height + 1) // 2):
            for x in range(width):
                upper = grid.get((2 * cell_row, x))
                lower = grid.get((2 * cell_row + 1, x))
                self.half_blocks(top + cell_row, left + x, upper, lower)

    def half_blocks(self, row, col, upper, lower):
        if upper is None and lower is None:
            return
        if upper == lower:
            self.cell(row, col, "█", upper)
        elif lower is None:
            self.cell(row, col, "▀", upper)
        elif upper is None:
            self.cell(row, col, "▄", lower)
        elif lower < 8:
            self.cell(row, col, "▀", upper, lower)
        else:
            self.cell(row, col, "▄", lower, upper & 7)

    def fill_rows(self, top, bottom):
        """Blanks every cell not yet drawn, so the picture covers what was there."""
        for row in range(top, bottom + 1):
            for col in range(1, COLS + 1):
                if (row, col) not in self.cells and (row, col) != (ROWS, COLS):
                    self.cell(row, col, " ", TEXT)


class Colour:
    """SGR state of the caller's terminal, to send only what changes."""

    RESET = (GREY, BLACK, False)

    def __init__(self):
        self.state = Colour.RESET

    def change_to(self, fg, bg, blink):
        if (fg, bg, blink) == self.state:
            return ""
        old_fg, old_bg, old_blink = self.state
        params = []
        # SGR has no "bold off" or "blink off" among the codes we use: reset.
        if (old_fg >= 8 and fg < 8) or (old_blink and not blink):
            params.append("0")
            old_fg, old_bg, old_blink = Colour.RESET
        if fg >= 8 and old_fg < 8:
            params.append("1")
        if blink and not old_blink:
            params.append("5")
        if fg & 7 != old_fg & 7:
            params.append(str(30 + ANSI_DIGIT[fg & 7]))
        if bg != old_bg:
            params.append(str(40 + ANSI_DIGIT[bg]))
        self.state = (fg, bg, blink)
        return f"{ESC}[{';'.join(params)}m" if params else ""


def encode_canvas(canvas):
    """The ANSI stream of a canvas: row by row, a position at each gap."""
    out = [f"{ESC}[0m"]
    colour = Colour()
    cursor = None
    for (row, col) in sorted(canvas.cells):
        ch, fg, bg, blink = canvas.cells[(row, col)]
        if cursor != (row, col):
            out.append(f"{ESC}[{row};{col}H")
        # A blank shows only its background: keep the colour that is set.
        if ch != " " or bg != colour.state[1]:
            out.append(colour.change_to(fg, bg, blink))
        out.append(ch)
        cursor = (row, col + 1)
    out.append(f"{ESC}[0m")
    return "".join(out).encode("cp437") + END_OF_FILE


# ---------------------------------------------------------------- letters

# Block letters 7 pixels wide (T 8, so its stem sits in the middle) and 10
# high, drawn two pixels to a cell; pixels are square on screen.
FONT = {
    "K": ["##...##", "##..###", "##.###.", "#####..", "####...",
          "####...", "#####..", "##.###.", "##..###", "##...##"],
    "N": ["##...##", "###..##", "###..##", "####.##", "##.####",
          "##.####", "##..###", "##..###", "##...##", "##...##"],
    "O": [".#####.", "#######", "##...##", "##...##", "##...##",
          "##...##", "##...##", "##...##", "#######", ".#####."],
    "W": ["##...##", "##...##", "##...##", "##...##", "##.#.##",
          "##.#.##", "#######", "#######", "###.###", "##...##"],
    "L": ["##.....", "##.....", "##.....", "##.....", "##.....",
          "##.....", "##.....", "##.....", "#######", "#######"],
    "F": ["#######", "#######", "##.....", "##.....", "#####..",
          "#####..", "##.....", "##.....", "##.....", "##....."],
    "T": ["########", "########", "...##...", "...##...", "...##...",
          "...##...", "...##...", "...##...", "...##...", "...##..."],
    "H": ["##...##", "##...##", "##...##", "##...##", "#######",
          "#######", "##...##", "##...##", "##...##", "##...##"],
    "A": ["..###..", ".#####.", "###.###", "##...##", "##...##",
          "#######", "#######", "##...##", "##...##", "##...##"],
    "S": [".######", "#######", "##.....", "##.....", "######.",
          ".######", ".....##", ".....##", "#######", "######."],
    "P": ["######.", "#######", "##...##", "##...##", "#######",
          "######.", "##.....", "##.....", "##.....", "##....."],
    "D": ["######.", "#######", "##...##", "##...##", "##...##",
          "##...##", "##...##", "##...##", "#######", "######."],
    "E": ["#######", "#######", "##.....", "##.....", "#####..",
          "#####..", "##.....", "##.....", "#######", "#######"],
    "1": ["..##...", ".###...", "####...", "..##...", "..##...",
          "..##...", "..##...", "..##...", "######.", "######."],
    "0": [".#####.", "#######", "##...##", "##...##", "##...##",
          "##...##", "##...##", "##...##", "#######", ".#####."],
    "!": [".##.", "####", "####", "####", ".##.",
          ".##.", ".##.", "....", ".##.", ".##."],
    " ": ["....", "....", "....", "....", "....",
          "....", "....", "....", "....", "...."],
}

GOLD = [WHITE, WHITE, YELLOW, YELLOW, YELLOW, BROWN, BROWN, BROWN, RED, RED]
ICE = [WHITE, WHITE, LIGHT_CYAN, LIGHT_CYAN, LIGHT_CYAN, LIGHT_CYAN, CYAN, CYAN, CYAN, CYAN]

# Question marks drawn larger than the font's, for the panels beside the
# game's texts.
BIG_QUESTION_MARK = [
    "....########....", "..############..", ".#####....#####.", "#####......#####",
    "#####......#####", "...........#####", "..........#####.", ".........#####..",
    "........#####...", ".......#####....", "......#####.....", "......####......",
    "......####......", "......####......", "................", "................",
    "......####......", ".....######.....", ".....######.....", "......####......",
]
BIG_QUESTION_COLOURS = [WHITE, WHITE] + [YELLOW] * 10 + [BROWN] * 4 + [YELLOW] * 2 + [BROWN] * 2
QUESTION_MARK = [
    "..######..", ".########.", "##......##", "##......##", "......###.", "....###...",
    "....##....", "....##....", "..........", "....##....", "....##....",
]
QUESTION_COLOURS = [WHITE, WHITE] + [YELLOW] * 4 + [BROWN] * 2 + [YELLOW] * 3


def word_picture(word, gap=2):
    """The pixel rows of a word in the block font."""
    rows = [""] * 10
    for i, letter in enumerate(word):
        glyph = FONT[letter]
        width = max(len(line) for line in glyph)
        for y in range(10):
            rows[y] += glyph[y].ljust(width, ".") + ("." * gap if i < len(word) - 1 else "")
    return rows


def big_word(canvas, top, word, colours=GOLD, shadow=BLUE, gap=2, left=None):
    """Draws a word in block letters, centred unless `left` is given; it
    takes six rows with its shadow."""
    picture = word_picture(word, gap)
    width = len(picture[0]) + 1
    if left is None:
        left = 1 + (COLS - width) // 2
    canvas.pixels(top, left, picture, colours, shadow)
    return left, left + width - 1


def shade_bar(canvas, row, left, right, fg=SHADE):
    """A band that fades in and out: ░▒▓█...█▓▒░."""
    width = right - left + 1
    ramp = "░▒▓"
    middle = "█" * max(width - 2 * len(ramp), 0)
    canvas.put(row, left, (ramp + middle + ramp[::-1])[:width], fg)


def outer_frame(canvas, top, left, bottom, right, title=None):
    """The outer double frame every full screen uses."""
    canvas.box(top, left, bottom, right, DOUBLE, FRAME, FRAME_ACCENT)
    if title:
        canvas.caption(top, left, right, title)


CATEGORIES = ["Sports", "Entertainment", "History", "General", "Geography"]


# ------------------------------------------------------------------ screens

def title_screen():
    """0001.DAT: shown after the ANSI question; the press-ENTER prompt comes
    on row 23."""
    c = Canvas()
    outer_frame(c, 1, 1, 22, COLS)
    big_word(c, 3, "KNOWLOFT")
    c.put(10, 18, "──────────", FRAME)
    c.put(10, 28, "═══╡", FRAME_ACCENT)
    c.put(10, 33, "The Trivia Door", BRIGHT_TEXT)
    c.put(10, 49, "╞═══", FRAME_ACCENT)
    c.put(10, 53, "──────────", FRAME)

    c.box(12, 9, 17, 72, SINGLE, PANEL)
    c.caption(12, 9, 72, "Five categories", TITLE, PANEL, "┤├")
    col = 14
    for i, name in enumerate(CATEGORIES):
        c.put(14, col, name, LIGHT_GREEN)
        col += len(name)
        if i < len(CATEGORIES) - 1:
            c.put(14, col + 1, "■", LIGHT_RED)
            col += 3
    c.centre(16, "Four answers a question - five points for the right one", TEXT, left=10, right=71)

    c.centre(19, "Version 1.0B", LIGHT_CYAN)
    shade_bar(c, 21, 3, 25)
    shade_bar(c, 21, 56, 78)
    c.centre(21, "How much do you know?", LIGHT_CYAN)
    return c


def menu_screen():
    """0009.DAT: the category menu's background. The game writes the welcome
    and the version on row 4, the entries at column 13 of rows 7 to 17 and
    reads the choice at row 22, column 50."""
    c = Canvas()
    outer_frame(c, 1, 1, 21, COLS, "KNOWLOFT")
    c.box(3, 9, 5, 72, SINGLE, PANEL)
    c.put(4, 36, "░▒▓█▓▒░", SHADE)
    c.put(4, 44, "■", LIGHT_RED)
    c.put(4, 46, "░▒▓█▓▒░", SHADE)

    # Left panel: the game's entries, with E = EXIT as the last of them.
    c.box(6, 9, 20, 33, SINGLE, PANEL)
    c.caption(6, 9, 33, "Categories", TITLE, PANEL, "┤├")
    for row in (7, 9, 11, 13, 15, 17, 19):
        c.cell(row, 11, "»", FRAME_ACCENT)
    for row in (8, 10, 12, 14, 16, 18):
        c.put(row, 13, "· · · · · · · · ·", BLUE)
    c.put(19, 13, "E = EXIT", LIGHT_RED)

    # Right panel: a big question mark and how the game goes.
    c.box(6, 36, 20, 77, SINGLE, PANEL)
    c.caption(6, 36, 77, "How to play", TITLE, PANEL, "┤├")
    c.pixels(7, 38, BIG_QUESTION_MARK, BIG_QUESTION_COLOURS, BLUE)
    lines = [
        ("Pick a category,", BRIGHT_TEXT),
        ("then answer with", BRIGHT_TEXT),
        ("A, B, C or D.", KEY),
        ("", TEXT),
        ("Every right answer", TEXT),
        ("is worth 5 points.", TEXT),
        ("", TEXT),
        ("The best ten make", TEXT),
        ("the Top Ten list!", LIGHT_CYAN),
        ("", TEXT),
        ("Scores start anew", DARK_GREY),
        ("every month.", DARK_GREY),
    ]
    for i, (text, fg) in enumerate(lines):
        c.put(8 + i, 57, text, fg)

    c.put(22, 16, "░▒▓", SHADE)
    c.runs(22, 20, [("Your choice (", TEXT), ("1-5", KEY), (", ", TEXT), ("H", KEY), (" or ", TEXT),
                    ("E", KEY), (")", TEXT)])
    c.put(22, 46, "══»", FRAME_ACCENT)
    return c


def question_screen():
    """0002.DAT: the question screen's background. Row 4 is the question's
    own (columns 2-80), so the frame is a title bar above it and a body
    below; every place the game writes on stays blank."""
    c = Canvas()
    c.box(1, 1, 3, COLS, DOUBLE, FRAME, FRAME_ACCENT)
    c.put(2, 2, " " * (COLS - 2), TEXT, BLUE)
    c.put(2, 4, "KNOWLOFT", TITLE, BLUE)
    c.centre(2, "The Trivia Door", BRIGHT_TEXT, BLUE)
    c.put(2, 66, "Version 1.0B", LIGHT_CYAN, BLUE)

    c.box(6, 1, 22, COLS, DOUBLE, FRAME, FRAME_ACCENT)
    # The answers, with the question number at the foot of their box.
    c.box(7, 4, 14, 35, SINGLE, PANEL)
    c.caption(7, 4, 35, "Answers", TITLE, PANEL, "┤├")
    c.rule(12, 4, 35, SINGLE, PANEL)
    c.put(13, 6, "░▒▓", SHADE)
    c.put(13, 20, "Question #", LABEL)
    # Beside the answers: a question mark and what the keys do.
    c.box(7, 38, 14, 77, SINGLE, PANEL)
    c.pixels(8, 42, QUESTION_MARK, QUESTION_COLOURS)
    c.put(9, 53, "Which one is right?", BRIGHT_TEXT)
    c.runs(11, 53, [("Type ", TEXT), ("A", KEY), (", ", TEXT), ("B", KEY), (", ", TEXT),
                    ("C", KEY), (" or ", TEXT), ("D", KEY)])
    c.put(12, 53, "and press ENTER.", TEXT)

    keys = [("R", "Redraw"), ("V", "Top Ten"), ("H", "Help"), ("Q", "Quit"), ("E", "Exit")]
    width = sum(len(key) + 1 + len(word) for key, word in keys) + 3 * (len(keys) - 1)
    col = 1 + (COLS - width) // 2
    c.put(16, col - 11, "░▒▓───────", SHADE)
    for key, word in keys:
        col = c.runs(16, col, [(key, KEY), ("=", DARK_GREY), (word, LIGHT_CYAN)]) + 3
    c.put(16, col - 1, "───────▓▒░", SHADE)

    # Score and verdict, each in its own box.
    c.box(18, 3, 20, 27, SINGLE, PANEL)
    c.box(18, 40, 20, 60, SINGLE, PANEL)
    c.put(19, 29, "░▒▓██▓▒░", SHADE)
    c.put(19, 63, "+5", YELLOW)
    c.put(19, 66, "a right one", TEXT)
    c.put(21, 45, "« one letter, then ENTER", DARK_GREY)
    return c


def done_screen():
    """DONE.DAT: the category has run out of questions. It is sent over the
    question screen without a clear, so it covers rows 1 to 22 whole; the
    press-ENTER prompt follows on row 23."""
    c = Canvas()
    outer_frame(c, 1, 1, 22, COLS, "KNOWLOFT")
    trophy = [
        "....wYYYYYYYYYYYYYy....",
        ".yyywYYYYYYYYYYYYYyyyy.",
        "yy..wYYYYYYYYYYYYYy..yy",
        "yy..wYYYYYYYYYYYYYy..yy",
        ".yy.wYYYYYYYYYYYYYy.yy.",
        "..yyyYYYYYYYYYYYYYyyy..",
        ".....yYYYYYYYYYYYy.....",
        ".......yYYYYYYYYy......",
        ".........yYYYYy........",
        "..........YYyy.........",
        "..........YYyy.........",
        ".........yYYYYy........",
        ".......yyyyyyyyyy......",
        "......bbbbbbbbbbbb.....",
        "......bBBBBBBBBBBb.....",
        "......bbbbbbbbbbbb.....",
    ]
    palette = {"Y": YELLOW, "y": BROWN, "w": WHITE, "b": BLUE, "B": LIGHT_BLUE}
    c.pixels(3, 29, trophy, palette)
    shade_bar(c, 6, 6, 24)
    shade_bar(c, 6, 57, 75)
    big_word(c, 12, "ALL DONE!")
    c.centre(19, "You have answered every question in this category.", BRIGHT_TEXT)
    c.centre(21, "Pick another category from the menu and keep on climbing!", LIGHT_CYAN)
    c.fill_rows(1, 22)
    return c


def thanks_screen():
    """0003.DAT: the first closing screen, shown for about four seconds."""
    c = Canvas()
    outer_frame(c, 1, 1, 22, COLS, "KNOWLOFT")
    big_word(c, 4, "THANKS!")
    shade_bar(c, 11, 10, 71)
    c.centre(13, "Thanks for playing Knowloft", YELLOW)
    c.centre(15, "The Trivia Door  ■  Version 1.0B", LIGHT_CYAN)
    c.put(18, 14, "Sports", LIGHT_GREEN)
    c.put(18, 24, "Entertainment", LIGHT_GREEN)
    c.put(18, 41, "History", LIGHT_GREEN)
    c.put(18, 52, "General", LIGHT_GREEN)
    c.put(18, 63, "Geography", LIGHT_GREEN)
    for col in (21, 38, 49, 60):
        c.cell(18, col, "·", DARK_GREY)
    c.centre(20, "Come back soon and climb the Top Ten!", TEXT)
    return c


PROGRESS_LEFT, PROGRESS_RIGHT, PROGRESS_ROW = 16, 65, 12
BULLETIN_ROW, BULLETIN_COL, BULLETIN_STEP = 16, 24, "Copying the bulletins"


def top_ten_screen():
    """0006.DAT: the second closing screen, while the list is updated. The
    third one (0005.DAT) is drawn over it without a clear and fills in the
    lower half."""
    c = Canvas()
    outer_frame(c, 1, 1, 22, COLS, "KNOWLOFT")
    big_word(c, 3, "TOP 10", ICE)
    c.put(10, 24, "Updating the Top Ten list", BRIGHT_TEXT)
    c.put(10, 50, "...", YELLOW, blink=True)
    c.put(PROGRESS_ROW, PROGRESS_LEFT - 2, "[", FRAME_ACCENT)
    c.put(PROGRESS_ROW, PROGRESS_RIGHT + 2, "]", FRAME_ACCENT)
    half = (PROGRESS_RIGHT - PROGRESS_LEFT + 1) // 2
    c.put(PROGRESS_ROW, PROGRESS_LEFT, "█" * half, LIGHT_CYAN)
    c.put(PROGRESS_ROW, PROGRESS_LEFT + half, "░" * (PROGRESS_RIGHT - PROGRESS_LEFT + 1 - half), BLUE)
    c.rule(14, 1, COLS, DOUBLE, FRAME)
    c.put(BULLETIN_ROW, BULLETIN_COL, BULLETIN_STEP, DARK_GREY)  # still to come
    return c


def farewell_screen():
    """0005.DAT: the third closing screen, over the second: the bar full,
    the bulletins on their way and a goodbye in the lower half."""
    c = Canvas()
    c.put(10, 50, "...", YELLOW)  # the blinking dots come to rest
    c.put(10, 54, "done", LIGHT_GREEN)
    c.put(PROGRESS_ROW, PROGRESS_LEFT, "█" * (PROGRESS_RIGHT - PROGRESS_LEFT + 1), LIGHT_CYAN)
    c.put(BULLETIN_ROW, BULLETIN_COL, BULLETIN_STEP, BRIGHT_TEXT)
    c.put(BULLETIN_ROW, BULLETIN_COL + len(BULLETIN_STEP) + 1, "...", YELLOW, blink=True)
    c.box(18, 18, 20, 63, SINGLE, PANEL)
    c.put(19, 20, "░▒▓", SHADE)
    c.centre(19, "See you next time!", YELLOW, left=18, right=63)
    c.put(19, 59, "▓▒░", SHADE)
    return c


# --------------------------------------------------------------------- help

def help_lines():
    """HELP.DAT as lines of (text, fg) pieces, each 80 columns wide like the
    frames of the other screens."""
    inner = 76

    def line(*pieces):
        width = sum(len(text) for text, _ in pieces)
        return [("║ ", FRAME), *pieces, (" " * (inner - width), TEXT), (" ║", FRAME)]

    def key(keys, what):
        return line(("   ", TEXT), (keys.ljust(11), KEY), (what, TEXT))

    title = " KNOWLOFT  ■  How to play "
    side = (inner + 2 - len(title) - 2) // 2
    top = [("╔" + "═" * side + "╡", FRAME), (title, TITLE),
           ("╞" + "═" * (inner + 2 - side - len(title) - 2) + "╗", FRAME)]
    return [
        top,
        line(),
        line(("Pick a category at the menu: ", TEXT), ("1", KEY), (" Sports, ", LIGHT_GREEN),
             ("2", KEY), (" Entertainment, ", LIGHT_GREEN), ("3", KEY), (" History,", LIGHT_GREEN)),
        line(("4", KEY), (" General", LIGHT_GREEN), (" or ", TEXT), ("5", KEY), (" Geography", LIGHT_GREEN),
             (". Every question has four answers.", TEXT)),
        line(),
        line(("On the question screen type one of these letters, then press ENTER:", BRIGHT_TEXT)),
        key("A B C D", "your answer: 5 points when it is right, nothing lost if not"),
        key("R", "redraw the screen"),
        key("V", "view the Top Ten list"),
        key("H", "this help"),
        key("Q", "save your progress and go back to the menu"),
        key("E", "save your progress and end the game"),
        line(),
        line(("Q and E keep your score and your place in every category, so next", TEXT)),
        line(("time you go on where you stopped. At the start of each month all", TEXT)),
        line(("scores begin again at zero. The ten best players make the ", TEXT), ("Top Ten", LIGHT_CYAN)),
        line(("list, which is also posted as a bulletin on this BBS.", TEXT)),
        line(),
        line(("At the menu: ", BRIGHT_TEXT), ("1", KEY), ("-", TEXT), ("5", KEY), (" a category, ", TEXT),
             ("H", KEY), (" this help, ", TEXT), ("E", KEY), (" leave the game.", TEXT)),
        [("╚" + "═" * (inner + 2) + "╝", FRAME)],
    ]


def encode_help(lines):
    """Plain lines for the paging viewer: colours only, no positioning, each
    line ended by CR LF and starting with its own colour, because the viewer
    sets the local colour afresh for every line. No end-of-file byte: the
    viewer would send it to the caller; the byte the sender drops is the
    last line feed."""
    out = []
    for pieces in lines:
        colour = Colour()
        text = f"{ESC}[0m"
        for piece, fg in pieces:
            text += colour.change_to(fg, BLACK, False) + piece
        out.append(text + f"{ESC}[0m\r\n")
    return "".join(out).encode("cp437")


# --------------------------------------------------------------------- main

SCREENS = {
    "0001.DAT": title_screen,
    "0009.DAT": menu_screen,
    "0002.DAT": question_screen,
    "DONE.DAT": done_screen,
    "0003.DAT": thanks_screen,
    "0006.DAT": top_ten_screen,
    "0005.DAT": farewell_screen,
}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "data", "screens")
    os.makedirs(out_dir, exist_ok=True)
    files = {name: encode_canvas(build()) for name, build in SCREENS.items()}
    files["HELP.DAT"] = encode_help(help_lines())
    for name, data in files.items():
        with open(os.path.join(out_dir, name), "wb") as f:
            f.write(data)
        print(f"{name}: {len(data)} bytes")


if __name__ == "__main__":
    main()
