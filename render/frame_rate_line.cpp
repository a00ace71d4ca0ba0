#include "render/frame_rate_line.h"

#include <GL/gl.h>

#include <chrono>
#include <cstdio>
#include <cstring>

#include "render/render_state.h"
#include "render/trails/trails.h"

namespace {

// Each glyph is drawn 5 x 7 pattern pixels, each pattern pixel 2 x 2 screen
// pixels: small, and readable on a large screen too.
constexpr int kPatternWidth = 5;
constexpr int kPatternHeight = 7;
constexpr int kScale = 2;
constexpr int kGlyphHeight = kPatternHeight * kScale;
constexpr int kAdvance = (kPatternWidth + 1) * kScale;
constexpr int kCornerMargin = 8;

struct GlyphPattern {
    char character;
    const char* rows[kPatternHeight];  // top row first, 'X' for a pixel drawn
};
const GlyphPattern kPatterns[] = {
    {'0', {".XXX.", "X...X", "X..XX", "X.X.X", "XX..X", "X...X", ".XXX."}},
    {'1', {"..X..", ".XX..", "..X..", "..X..", "..X..", "..X..", ".XXX."}},
    {'2', {".XXX.", "X...X", "....X", "...X.", "..X..", ".X...", "XXXXX"}},
    {'3', {"XXXXX", "...X.", "..X..", "...X.", "....X", "X...X", ".XXX."}},
    {'4', {"...X.", "..XX.", ".X.X.", "X..X.", "XXXXX", "...X.", "...X."}},
    {'5', {"XXXXX", "X....", "XXXX.", "....X", "....X", "X...X", ".XXX."}},
    {'6', {"..XX.", ".X...", "X....", "XXXX.", "X...X", "X...X", ".XXX."}},
    {'7', {"XXXXX", "....X", "...X.", "..X..", ".X...", ".X...", ".X..."}},
    {'8', {".XXX.", "X...X", "X...X", ".XXX.", "X...X", "X...X", ".XXX."}},
    {'9', {".XXX.", "X...X", "X...X", ".XXXX", "....X", "...X.", ".XX.."}},
    {'.', {".....", ".....", ".....", ".....", ".....", ".XX..", ".XX.."}},
    {'f', {"..XX.", ".X..X", ".X...", "XXX..", ".X...", ".X...", ".X..."}},
    {'p', {".....", ".....", "XXXX.", "X...X", "XXXX.", "X....", "X...."}},
    {'s', {".....", ".....", ".XXXX", "X....", ".XXX.", "....X", "XXXX."}},
};

// A glyph as glBitmap takes it: rows of 4 bytes (any unpack alignment up to 4
// reads them as they are), the bottom row first, the leftmost pixel in the
// high bit of the first byte.
struct Glyph {
    GLubyte rows[kGlyphHeight][4] = {};
};

struct FrameRateFont {
    Glyph glyphs[128];
    FrameRateFont()
    {
        for (const GlyphPattern& pattern : kPatterns)
            for (int row = 0; row < kGlyphHeight; ++row)
                for (int x = 0; x < kPatternWidth * kScale; ++x)
                    if (pattern.rows[kPatternHeight - 1 - row / kScale][x / kScale] == 'X')
                        glyphs[static_cast<unsigned char>(pattern.character)].rows[row][x / 8] |=
                            static_cast<GLubyte>(0x80 >> (x % 8));
    }
};

constexpr std::size_t kLineSize = 16;

struct FrameRateLine {
    bool shown = false;
    // The count of the second under way.
    bool counting = false;
    std::chrono::steady_clock::time_point countStart;
    int framesCounted = 0;
    char text[kLineSize] = "";
    // The line each image the swaps keep holds, by frame number modulo the
    // frames between two draws into one image.
    char drawnInto[2][kLineSize] = {};
    unsigned frameNumber = 0;
};
FrameRateLine line;

int imageSlot()
{
    return framesBetweenDrawsIntoOneImage() == 2 ? static_cast<int>(line.frameNumber % 2) : 0;
}

// The text inverted over the corner: black turns white, and inverted twice
// every pixel is as before. Nothing but the logic op touches the pixels.
void invertText(const char* text)
{
    static const FrameRateFont font;
    useWindowPixelView();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_FOG);
    glDisable(GL_BLEND);
    glEnable(GL_COLOR_LOGIC_OP);
    glLogicOp(GL_XOR);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glRasterPos2i(kCornerMargin, kCornerMargin);
    for (const char* c = text; *c != '\0'; ++c)
        glBitmap(kPatternWidth * kScale, kGlyphHeight, 0.0f, 0.0f, static_cast<float>(kAdvance), 0.0f,
                 &font.glyphs[static_cast<unsigned char>(*c) & 0x7f].rows[0][0]);
    glDisable(GL_COLOR_LOGIC_OP);
}

void countFrame()
{
    const auto now = std::chrono::steady_clock::now();
    if (!line.counting) {
        line.counting = true;
        line.countStart = now;
        line.framesCounted = 0;
        return;
    }
    ++line.framesCounted;
    const double seconds = std::chrono::duration<double>(now - line.countStart).count();
    if (seconds < 1.0)
        return;
    std::snprintf(line.text, sizeof line.text, "%s", frameRateText(line.framesCounted / seconds).c_str());
    line.countStart = now;
    line.framesCounted = 0;
}

}  // namespace

void showFrameRateLine(bool shown)
{
    line = FrameRateLine{};
    line.shown = shown;
}

void eraseFrameRateLine()
{
    char* drawn = line.drawnInto[imageSlot()];
    if (!line.shown || drawn[0] == '\0')
        return;
    invertText(drawn);
    drawn[0] = '\0';
}

void drawFrameRateLine()
{
    if (!line.shown)
        return;
    countFrame();
    if (line.text[0] != '\0')
        invertText(line.text);
    std::memcpy(line.drawnInto[imageSlot()], line.text, kLineSize);
    ++line.frameNumber;
}

void forgetFrameRateLine()
{
    for (char* drawn : line.drawnInto)
        drawn[0] = '\0';
}

std::string frameRateText(double framesPerSecond)
{
    char text[32];
    // Past 9999.9 frames a second the line would outgrow its corner.
    std::snprintf(text, sizeof text, "%.1f fps", framesPerSecond < 9999.9 ? framesPerSecond : 9999.9);
    return text;
}
