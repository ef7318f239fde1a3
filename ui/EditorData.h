#pragma once
// One row of a layout data file: a sub-layer ("type" "layer") or an element of one.
#include <cstdint>
#include <string>

struct EditorData {
    int32_t layer = 0;          // sub-layer index (own index on a sub-layer row)
    std::string fullpath;       // sprite frame, armature name or font file
    std::string name;           // armatures: the animation to play
    float posx = 0.f;           // design position, before edge adaptation
    float posy = 0.f;
    int32_t flipx = 0;          // non-zero mirrors a picture horizontally
    int32_t flipy = 0;          // non-zero mirrors a picture vertically
    int32_t zorder = 0;
    float scale = 1.f;
    float rotate = 0.f;         // degrees
    int32_t opacity = 255;      // low 8 bits are applied
    std::string type;           // "layer" or an element kind keyword
    int32_t adapter = 0;        // screen-edge code
    int32_t anchor = 4;         // anchor code, applied to labels
    int32_t fixed = 0;          // stored only
    int32_t visible = 1;        // stored only
    float speed = 0.f;          // sub-layers: points (or degrees) per second
    std::string key;            // name under which screen code finds the node
    std::string value = "123";  // labels: initial text
    int32_t extension = 0;      // TTF and system-font labels: font size
    int32_t red = 255;          // label colour (low 8 bits each)
    int32_t green = 255;
    int32_t blue = 255;
    int32_t width = 0;          // nine-patch content size
    int32_t height = 0;
};
