#include "render/frame_rate_line.h"

#include <GL/gl.h>

#include <chrono>
#include <cstdio>
#include <cstring>

#include "render/frame_rate_line_state.h"
#include "render/render_state.h"
#include "render/trails/trails.h"

FrameRateLineState frameRateLine;

namespace {

// Each glyph is drawn 5 x 7 pattern pixels, each pattern pixel 2 x 2 screen
// pixels: small, and readable on a large screen too.
constexpr int kPatternWidth = 5;
constexpr int kPatternHeight = 7;
constexpr int kScale = 2;
constexpr int kAdvance = (kPatternWidth + 1) * kScale;
static_assert(kPatternHeight * kScale == FrameRateBitmap::kRows, "a glyph fills the line's rows");
static_assert(kFrameRateLineWidth <= FrameRateBitmap::kRowBytes * 8, "the bitmap's rows hold the line's box");

struct GlyphPattern {
    char character;
    const char* rows[kPatternHeight];  // top row first, 'X' for a pixel drawn
};
// The characters frameRateText writes; any other leaves a gap.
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

const GlyphPattern* patternOf(char character)
{
    for (const GlyphPattern& pattern : kPatterns)
        if (pattern.character == character)
            return &pattern;
    return nullptr;
}

// The whole line as one bitmap (glBitmap takes the leftmost pixel in a byte's
// high bit), cut where it would outgrow the line's box.
FrameRateBitmap bitmapOf(const char* text)
{
    FrameRateBitmap bitmap;
    int left = 0;
    for (const char* c = text; *c != '\0' && left + kAdvance <= kFrameRateLineWidth; ++c, left += kAdvance) {
        const GlyphPattern* pattern = patternOf(*c);
        for (int row = 0; pattern != nullptr && row < FrameRateBitmap::kRows; ++row)
            for (int x = 0; x < kPatternWidth * kScale; ++x)
                if (pattern->rows[kPatternHeight - 1 - row / kScale][x / kScale] == 'X')
                    bitmap.rows[row][(left + x) / 8] |= static_cast<GLubyte>(0x80 >> ((left + x) % 8));
    }
    bitmap.width = left;
    return bitmap;
}

// The bitmap inverted over the corner: black turns white, and inverted twice
// every pixel is as before. Nothing but the logic op touches the pixels, and
// neither depth nor the kept image sees them.
void invertBitmap(const FrameRateBitmap& bitmap)
{
    useWindowPixelView();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_FOG);
    glDisable(GL_BLEND);
    glEnable(GL_COLOR_LOGIC_OP);
    glLogicOp(GL_XOR);
    // The raster colour is taken when the position is set.
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glRasterPos2i(kFrameRateLineLeft, kFrameRateLineBottom);
    // Every row whole, as the unpack alignment of 4 reads them; the bits past
    // the text are clear and draw nothing.
    glBitmap(FrameRateBitmap::kRowBytes * 8, FrameRateBitmap::kRows, 0.0f, 0.0f, 0.0f, 0.0f,
             &bitmap.rows[0][0]);
    glDisable(GL_COLOR_LOGIC_OP);
}

int imageSlot()
{
    return framesBetweenDrawsIntoOneImage() == 2 ? static_cast<int>(frameRateLine.frameNumber % 2) : 0;
}

// A new line once a second's frames are counted.
void countFrame()
{
    FrameRateLineState& line = frameRateLine;
    const double now = line.clock != nullptr ? line.clock() : steadySeconds();
    if (!line.counting) {
        line.counting = true;
        line.countStart = now;
        line.framesCounted = 0;
        return;
    }
    ++line.framesCounted;
    const double seconds = now - line.countStart;
    if (seconds < 1.0)
        return;
    std::snprintf(line.text, sizeof line.text, "%s", frameRateText(line.framesCounted / seconds).c_str());
    line.bitmap = bitmapOf(line.text);
    line.countStart = now;
    line.framesCounted = 0;
}

}  // namespace

double steadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void showFrameRateLine(bool shown)
{
    double (*clock)() = frameRateLine.clock;
    frameRateLine = FrameRateLineState{};
    frameRateLine.shown = shown;
    frameRateLine.clock = clock;
}

void eraseFrameRateLine()
{
    FrameRateBitmap& drawn = frameRateLine.drawnInto[imageSlot()];
    if (!frameRateLine.shown || drawn.width == 0)
        return;
    invertBitmap(drawn);
    drawn.width = 0;
}

void drawFrameRateLine()
{
    if (!frameRateLine.shown)
        return;
    countFrame();
    if (frameRateLine.bitmap.width != 0)
        invertBitmap(frameRateLine.bitmap);
    frameRateLine.drawnInto[imageSlot()] = frameRateLine.bitmap;
    ++frameRateLine.frameNumber;
}

void forgetFrameRateLine()
{
    for (FrameRateBitmap& drawn : frameRateLine.drawnInto)
        drawn.width = 0;
}

std::string frameRateText(double framesPerSecond)
{
    char text[32];
    // Past 9999.9 frames a second the line would outgrow its corner.
    std::snprintf(text, sizeof text, "%.1f fps", framesPerSecond < 9999.9 ? framesPerSecond : 9999.9);
    return text;
}
