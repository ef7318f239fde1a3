#pragma once
// Shared screen facts and services: the visible area, the device language, resource file
// names, event sending, the writable folder and saving a node as a picture. Operations are
// static on the one instance; calls through GetInstance() work too.
#include <functional>
#include <string>

#include "engine/base/Geometry.h"

namespace eng {
class Node;
class Ref;
}  // namespace eng

class KRGameHelper {
public:
    static constexpr float kDesignWidth = 1136.f;
    static constexpr float kDesignHeight = 640.f;
    static constexpr int kLanguageChinese = 1;
    static constexpr int kLanguageOther = 2;
    static constexpr const char* kShareImageName = "ShareImage.png";

    static KRGameHelper* GetInstance();

    // Sets the design resolution (1136 x 640, fixed height), records the visible area, the
    // image folder and scale, the language and the writable folder.
    static void initData();
    static void initLocalLanguage();
    static void setWriteFilePath();
    static const std::string& getWriteFilePath();

    static bool isChineseLanguage();
    static int getLanguage();
    static eng::Size getVisibleSize();
    static float getScreenLeft();
    static float getScreenBottom();
    static eng::Vec2 getScreenCenter();
    static float getImageScale();
    static const std::string& getImageFolder();

    // Image folder + name + ".pvr.ccz" / ".plist" / ".ExportJson".
    static std::string rResouceImageName(const std::string& name);
    static std::string rResoucePlistName(const std::string& name);
    static std::string rResouceArmName(const std::string& name);

    // Dispatches the custom event `name` at once with `payload` (or none) as its user data.
    static void pushEvent(const std::string& name, eng::Ref* payload = nullptr);

    // Shows the system message box with the language texts of `titleKey` and `textKey`, and
    // traces "messagebox <titleKey> <textKey>".
    static void showMessageBox(const std::string& titleKey, const std::string& textKey);

    // Renders `node` with its children into an off-screen picture of its content size and
    // saves it as RGBA PNG "ShareImage.png" in the engine's writable folder; then logs
    // "saveLayerAsImage:<path>" and calls `done` with the full path, before returning. `done`
    // gets "" when nothing could be written (no node, an empty size, a write failure).
    static void saveLayerAsImage(eng::Node* node, const std::function<void(const std::string&)>& done);

private:
    KRGameHelper() = default;

    eng::Size visibleSize_{kDesignWidth, kDesignHeight};
    float screenLeft_ = 0.f;
    float screenBottom_ = 0.f;
    std::string imageFolder_ = "GameImage/";
    float imageScale_ = 1.0f;
    int language_ = kLanguageOther;
    std::string writablePath_;
};
