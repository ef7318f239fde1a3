#pragma once
// Pictures from a URL put into sprites already on screen (through the platform's picture
// download), and count-down times written into labels.
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace eng {
class Label;
class Sprite;
}  // namespace eng

class KRExtensionHelper {
public:
    static KRExtensionHelper* getInstance();

    // Starts loading the picture at `url` into `sprite` and returns. When the download answers
    // for that URL, every sprite waiting for it takes the picture, scaled to fit inside its old
    // size with its proportions kept; on failure the sprites keep their look. Either way they are
    // no longer waiting, nor are those that asked for `url` when the answer names another URL or
    // none (a failure, the time-out). The sprite is kept alive until then.
    void fetchIcon(eng::Sprite* sprite, const std::string& url);

    // Writes `seconds` as hours, minutes and seconds into `label`, formatted by the language
    // text "time_h_m_s".
    void freshTime(eng::Label* label, int seconds) const;

    size_t pendingCount() const { return pending_.size(); }

    // printf-style formatting of integers from a format text that comes from data (language
    // texts): only integer conversions ("%d", "%i" with flags and a width of up to two digits,
    // e.g. "%02d") take the next value, "%%" writes "%", and anything else, including a
    // conversion with no value left, is copied as it stands. A bad format gives odd text, never
    // a crash.
    static std::string formatInts(const std::string& format, const std::vector<int>& values);

private:
    struct Pending {
        eng::RefPtr<eng::Sprite> sprite;
        std::string url;
    };
    KRExtensionHelper() = default;
    void onPictureLoaded(bool ok, const std::string& localPath, const std::string& url,
                         const std::string& requestedUrl);

    std::vector<Pending> pending_;
};
