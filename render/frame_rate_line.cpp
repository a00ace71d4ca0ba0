#include "render/frame_rate_line.h"

#include <GL/gl.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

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
static_assert(kPatternHeight * kScale == kFrameRateLineHeight, "a glyph fills the line's height");
static_assert(kAdvance * 10 == kFrameRateLineWidth, "the line's box holds \"9999.9 fps\"");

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

// One run of pattern pixels in a glyph's row, as a quad's four corners.
void addRun(std::vector<GLint>& corners, int left, int bottom, int from, int to)
{
    const GLint x0 = left + from * kScale, x1 = left + to * kScale, y1 = bottom + kScale;
    corners.insert(corners.end(), {x0, bottom, x1, bottom, x1, y1, x0, y1});
}

// The text's pixels as quads for glDrawArrays, a run of pattern pixels in a
// row one quad; nothing past the line's box.
const std::vector<GLint>& quadsOf(const char* text)
{
    static std::vector<GLint> corners;
    corners.clear();
    const int right = kFrameRateLineLeft + kFrameRateLineWidth;
    int left = kFrameRateLineLeft;
    for (const char* c = text; *c != '\0' && left + kAdvance <= right; ++c, left += kAdvance) {
        const GlyphPattern* pattern = patternOf(*c);
        for (int row = 0; pattern != nullptr && row < kPatternHeight; ++row) {
            const char* cells = pattern->rows[row];
            const int bottom = kFrameRateLineBottom + (kPatternHeight - 1 - row) * kScale;
            for (int x = 0; x < kPatternWidth; ++x) {
                if (cells[x] != 'X')
                    continue;
                const int from = x;
                while (x + 1 < kPatternWidth && cells[x + 1] == 'X')
                    ++x;
                addRun(corners, left, bottom, from, x + 1);
            }
        }
    }
    return corners;
}

// The text inverted over the corner: black turns white, and inverted twice
// every pixel is as before. Nothing but the logic op touches the pixels, and
// neither depth nor the kept image sees them. One draw of quads from a vertex
// array for the whole line.
void invertText(const FrameView& frame, const char* text)
{
    const std::vector<GLint>& corners = quadsOf(text);
    if (corners.empty())
        return;
    useWindowPixelView(frame);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_FOG);
    glDisable(GL_BLEND);
    glEnable(GL_COLOR_LOGIC_OP);
    glLogicOp(GL_XOR);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_INT, 0, corners.data());
    glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(corners.size() / 2));
    glDisableClientState(GL_VERTEX_ARRAY);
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

void eraseFrameRateLine(const FrameView& frame)
{
    char* drawn = frameRateLine.drawnInto[imageSlot()];
    if (!frameRateLine.shown || drawn[0] == '\0')
        return;
    invertText(frame, drawn);
    drawn[0] = '\0';
}

void drawFrameRateLine(const FrameView& frame)
{
    if (!frameRateLine.shown)
        return;
    countFrame();
    invertText(frame, frameRateLine.text);
    std::memcpy(frameRateLine.drawnInto[imageSlot()], frameRateLine.text, kFrameRateTextSize);
    ++frameRateLine.frameNumber;
}

void forgetFrameRateLine()
{
    for (char* drawn : frameRateLine.drawnInto)
        drawn[0] = '\0';
}

std::string frameRateText(double framesPerSecond)
{
    char text[32];
    // Past 9999.9 frames a second the line would outgrow its corner.
    std::snprintf(text, sizeof text, "%.1f fps", framesPerSecond < 9999.9 ? framesPerSecond : 9999.9);
    return text;
}
