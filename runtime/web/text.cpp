// Text for the browser build on stb_truetype: a font file is read once and shared by its sizes;
// each call lays out and rasterises a whole block of text, which the renderer caches as a texture.
#include <SDL_ttf.h>
#include <stb/stb_truetype.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The font info points into data without owning it, so each open font holds a share of the bytes,
// and closing one size leaves the others usable.
struct _TTF_Font {
    std::shared_ptr<std::vector<unsigned char>> data;
    stbtt_fontinfo info{};
    float scale = 1;
    // The descent is negative for a font that reaches below the baseline, which is why the height
    // is ascent minus descent.
    int ascent = 0, descent = 0, lineGap = 0;  // scaled, in pixels
    int align = TTF_WRAPPED_ALIGN_LEFT;
};

namespace {

bool initialised = false;
// Weak entries let the bytes go when the last font using them closes. The path stays as a key and
// the next open reads the file again.
std::map<std::string, std::weak_ptr<std::vector<unsigned char>>> files;

std::shared_ptr<std::vector<unsigned char>> readFont(const std::string& file) {
    if (auto it = files.find(file); it != files.end())
        if (auto d = it->second.lock()) return d;
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened leaves no entry, so a later call tries it again. An empty file
    // gives an empty buffer, which TTF_OpenFont turns down.
    if (!in) return nullptr;
    auto d = std::make_shared<std::vector<unsigned char>>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    files[file] = d;
    return d;
}

// UTF-8 to code points; a broken sequence reads as U+FFFD.
std::vector<int> decode(const char* s) {
    std::vector<int> out;
    const auto* p = reinterpret_cast<const unsigned char*>(s);
    while (*p) {
        // The lead byte gives its payload bits and the count n of bytes to follow. E2 82 AC starts
        // as 2 with n = 2, becomes 2 * 64 + 2 = 130, then 130 * 64 + 44 = 8364, which is U+20AC.
        int c = *p, n = 0;
        if (c < 0x80) n = 0;
        else if ((c & 0xe0) == 0xc0) c &= 0x1f, n = 1;
        else if ((c & 0xf0) == 0xe0) c &= 0x0f, n = 2;
        else if ((c & 0xf8) == 0xf0) c &= 0x07, n = 3;
        else {
            out.push_back(0xfffd);
            ++p;
            continue;
        }
        ++p;
        bool ok = true;
        for (int i = 0; i < n; ++i, ++p) {
            // The closing zero byte fails this test too, so a sequence cut short cannot run past
            // the end. The byte that fails is not consumed: C3 41 gives U+FFFD and then 'A'.
            if ((*p & 0xc0) != 0x80) {
                ok = false;
                break;
            }
            c = (c << 6) | (*p & 0x3f);
        }
        out.push_back(ok ? c : 0xfffd);
    }
    return out;
}

// Gives the pen movement in pixels from c to the next code point, kerning included. A next of 0
// means nothing follows, so no kerning is added.
float advance(const TTF_Font* f, int c, int next) {
    int adv = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&f->info, c, &adv, &lsb);
    float a = adv * f->scale;
    if (next) a += stbtt_GetCodepointKernAdvance(&f->info, c, next) * f->scale;
    return a;
}

float width(const TTF_Font* f, const std::vector<int>& line) {
    float w = 0;
    for (size_t i = 0; i < line.size(); ++i) w += advance(f, line[i], i + 1 < line.size() ? line[i + 1] : 0);
    return w;
}

// Greedy wrapping at spaces; a word longer than the line is broken where it overflows.
std::vector<std::vector<int>> wrap(const TTF_Font* f, const std::vector<int>& text, float limit) {
    std::vector<std::vector<int>> lines;
    std::vector<int> para;
    auto flushParagraph = [&]() {
        std::vector<int> line, word;
        // Adds the finished word to the line, or closes the line and starts a new one with it.
        // Words are joined by one space here, so runs of spaces shrink to one and those at either
        // end vanish.
        auto place = [&]() {
            std::vector<int> trial = line;
            if (!trial.empty()) trial.push_back(' ');
            trial.insert(trial.end(), word.begin(), word.end());
            // An empty line takes the word whatever its width; the loop below then splits it if
            // needed.
            if (line.empty() || width(f, trial) <= limit) {
                line = trial;
            } else {
                lines.push_back(line);
                line = word;
            }
            // One code point stays on its line even when it is wider than the limit. The rest of a
            // split word remains in line, so the next word can still join it.
            while (line.size() > 1 && width(f, line) > limit) {  // a word wider than the line
                std::vector<int> head;
                size_t i = 0;
                while (i < line.size() && (head.empty() || width(f, {head.begin(), head.end()}) + advance(f, line[i], 0) <= limit)) head.push_back(line[i++]);
                // The test above leaves out the kerning before the code point being added, so all
                // of a line measured as too wide may still fit here. It is then kept whole.
                if (i >= line.size()) break;
                lines.push_back(head);
                line.erase(line.begin(), line.begin() + static_cast<long>(i));
            }
            word.clear();
        };
        for (int c : para) {
            if (c == ' ') {
                if (!word.empty()) place();
            } else {
                word.push_back(c);
            }
        }
        if (!word.empty()) place();
        // An empty paragraph is pushed as well, so a blank line keeps its height and empty text
        // yields one line.
        lines.push_back(line);
        para.clear();
    };
    for (int c : text) {
        if (c == '\n') flushParagraph();
        else if (c != '\r') para.push_back(c == '\t' ? ' ' : c);
    }
    flushParagraph();
    return lines;
}

}  // namespace

extern "C" {

int TTF_Init(void) {
    initialised = true;
    return 0;
}
int TTF_WasInit(void) { return initialised ? 1 : 0; }
void TTF_Quit(void) { initialised = false; }

TTF_Font* TTF_OpenFont(const char* file, int ptsize) {
    if (!file || ptsize <= 0) return nullptr;
    auto data = readFont(file);
    if (!data || data->empty()) return nullptr;
    auto* f = new TTF_Font();
    f->data = data;
    if (!stbtt_InitFont(&f->info, data->data(), stbtt_GetFontOffsetForIndex(data->data(), 0))) {
        delete f;
        return nullptr;
    }
    // The point size is taken as the pixel size of the em square, not as the height from ascent to
    // descent.
    f->scale = stbtt_ScaleForMappingEmToPixels(&f->info, static_cast<float>(ptsize));
    int a = 0, d = 0, g = 0;
    stbtt_GetFontVMetrics(&f->info, &a, &d, &g);
    // Rounding both away from the baseline keeps whole pixels for the extremes: 14.2 and -3.6
    // become 15 and -4, a height of 19.
    f->ascent = static_cast<int>(std::ceil(a * f->scale));
    f->descent = static_cast<int>(std::floor(d * f->scale));
    f->lineGap = static_cast<int>(std::lround(g * f->scale));
    return f;
}

void TTF_CloseFont(TTF_Font* font) { delete font; }

int TTF_FontHeight(const TTF_Font* font) { return font ? font->ascent - font->descent : 0; }

void TTF_SetFontWrappedAlign(TTF_Font* font, int align) {
    if (font) font->align = align;
}

SDL_Surface* TTF_RenderUTF8_Blended_Wrapped(TTF_Font* font, const char* text, SDL_Color fg, Uint32 wrapLength) {
    if (!font || !text) return nullptr;
    // A wrap length of 0 sets a limit no normal text reaches, so lines then end just at newlines.
    const auto lines = wrap(font, decode(text), wrapLength > 0 ? static_cast<float>(wrapLength) : 1e9f);
    const int lineHeight = TTF_FontHeight(font) + font->lineGap;
    float widest = 1;
    for (auto& l : lines) widest = std::max(widest, width(font, l));
    const int w = static_cast<int>(std::ceil(widest)) + 2;
    // The gap lies between lines and not after the last: three lines of height 19 with a gap of 2
    // need 3 * 21 - 2 = 61 rows.
    const int h = std::max(1, lineHeight * static_cast<int>(lines.size()) - font->lineGap);
    std::vector<unsigned char> alpha(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    for (size_t li = 0; li < lines.size(); ++li) {
        const auto& line = lines[li];
        const float lw = width(font, line);
        float x = 1;
        if (font->align == TTF_WRAPPED_ALIGN_CENTER) x = (static_cast<float>(w) - lw) * 0.5f;
        if (font->align == TTF_WRAPPED_ALIGN_RIGHT) x = static_cast<float>(w) - 1 - lw;
        const int baseline = static_cast<int>(li) * lineHeight + font->ascent;
        for (size_t i = 0; i < line.size(); ++i) {
            const int c = line[i];
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            // The fraction of the pen position goes into the rasteriser and the whole part into
            // ox, so spacing is not rounded glyph by glyph. Both must use the same floor.
            const float shift = x - std::floor(x);
            stbtt_GetCodepointBitmapBoxSubpixel(&font->info, c, font->scale, font->scale, shift, 0, &x0, &y0, &x1, &y1);
            const int gw = x1 - x0, gh = y1 - y0;
            if (gw > 0 && gh > 0) {
                std::vector<unsigned char> glyph(static_cast<size_t>(gw) * static_cast<size_t>(gh));
                stbtt_MakeCodepointBitmapSubpixel(&font->info, glyph.data(), gw, gh, gw, font->scale, font->scale, shift, 0, c);
                const int ox = static_cast<int>(std::floor(x)) + x0, oy = baseline + y0;
                for (int gy = 0; gy < gh; ++gy) {
                    const int py = oy + gy;
                    if (py < 0 || py >= h) continue;
                    for (int gx = 0; gx < gw; ++gx) {
                        const int px = ox + gx;
                        if (px < 0 || px >= w) continue;
                        unsigned char& dst = alpha[static_cast<size_t>(py) * static_cast<size_t>(w) + static_cast<size_t>(px)];
                        // Neighbouring glyphs can overlap, so coverage is added and capped: 200 +
                        // 100 is stored as 255 instead of wrapping round to 44.
                        const int v = dst + glyph[static_cast<size_t>(gy) * static_cast<size_t>(gw) + static_cast<size_t>(gx)];
                        dst = static_cast<unsigned char>(std::min(255, v));
                    }
                }
            }
            x += advance(font, c, i + 1 < line.size() ? line[i + 1] : 0);
        }
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
    for (int y = 0; y < h; ++y) {
        // Rows are found through the pitch in bytes, as a surface may pad its rows beyond w * 4.
        auto* row = reinterpret_cast<Uint32*>(static_cast<unsigned char*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch);
        for (int x = 0; x < w; ++x) {
            const Uint32 a = alpha[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
            // Colour is written even where the coverage is 0, so smoothing the texture when it is
            // scaled does not pull in a dark edge.
            row[x] = (a << 24) | (static_cast<Uint32>(fg.r) << 16) | (static_cast<Uint32>(fg.g) << 8) | fg.b;
        }
    }
    return s;
}

}  // extern "C"
