/*
 * Builds the property list text of an atlas by appending to one string from top to bottom: a
 * frames dictionary with one entry per AtlasFrame, in the order given, then a metadata dictionary.
 * String values go through keyString, which escapes them, and the indent strings only shape the
 * layout.
 */
#include "formats/AtlasPlist.h"

#include "formats/TextFormat.h"

namespace ag {
namespace {

// Gives the nested brace form of a rectangle: x 2, y 4, w 30, h 10 becomes {{2,4},{30,10}}.
std::string rectText(const PixelRect& r) {
    return "{{" + std::to_string(r.x) + "," + std::to_string(r.y) + "},{" + std::to_string(r.w) + "," +
           std::to_string(r.h) + "}}";
}

// Only the value is escaped; the key is written as it stands, so pass a literal that needs no
// escaping.
void keyString(std::string& out, const char* indent, const std::string& key, const std::string& value) {
    out += indent;
    out += "<key>" + key + "</key>\n";
    out += indent;
    out += "<string>" + xmlEscape(value) + "</string>\n";
}

}  // namespace

std::string writeAtlasPlist(const std::vector<AtlasFrame>& frames, const std::string& textureFileName,
                            int textureWidth, int textureHeight) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n    <key>frames</key>\n    <dict>\n";
    const char* in = "            ";
    for (const AtlasFrame& f : frames) {
        // The frame name becomes an XML key, so it is escaped here by hand.
        out += "        <key>" + xmlEscape(f.name) + "</key>\n        <dict>\n";
        keyString(out, in, "frame", rectText(f.frame));
        // Offsets are doubles and may hold halves, so they use formatNumber: 0.5 and -2 give
        // {0.5,-2}.
        keyString(out, in, "offset", "{" + formatNumber(f.offsetX) + "," + formatNumber(f.offsetY) + "}");
        // This value is a boolean element, not a string, so it cannot go through keyString.
        out += in;
        out += "<key>rotated</key>\n";
        out += in;
        out += f.rotated ? "<true/>\n" : "<false/>\n";
        keyString(out, in, "sourceColorRect", rectText(f.sourceColorRect));
        keyString(out, in, "sourceSize",
                  "{" + std::to_string(f.sourceWidth) + "," + std::to_string(f.sourceHeight) + "}");
        out += "        </dict>\n";
    }
    out += "    </dict>\n    <key>metadata</key>\n    <dict>\n";
    const char* mi = "        ";
    out += mi;
    out += "<key>format</key>\n";
    out += mi;
    out += "<integer>2</integer>\n";
    keyString(out, mi, "textureFileName", textureFileName);
    keyString(out, mi, "realTextureFileName", textureFileName);
    keyString(out, mi, "size", "{" + std::to_string(textureWidth) + "," + std::to_string(textureHeight) + "}");
    out += "    </dict>\n</dict>\n</plist>\n";
    return out;
}

}  // namespace ag
