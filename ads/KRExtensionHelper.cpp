#include "ads/KRExtensionHelper.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "platform/KRIosAndroid.h"
#include "ui/TovaLanguage.h"

KRExtensionHelper* KRExtensionHelper::getInstance() {
    // Never destroyed: the sprites it holds must not be released after the engine has gone.
    static KRExtensionHelper* instance = new KRExtensionHelper();
    return instance;
}

void KRExtensionHelper::fetchIcon(eng::Sprite* sprite, const std::string& url) {
    if (!sprite) {
        eng::log("fetchIcon: no sprite for %s", url.c_str());
        return;
    }
    pending_.push_back(Pending{sprite, url});
    KRIosAndroid::GetInstance()->PXAsyncLoadURLImage(
        url.c_str(), [this, url](bool ok, const std::string& localPath, const std::string& answeredUrl) {
            onPictureLoaded(ok, localPath, answeredUrl, url);
        });
}

void KRExtensionHelper::onPictureLoaded(bool ok, const std::string& localPath, const std::string& url,
                                        const std::string& requestedUrl) {
    // Taken out first: the sprites' changes below must not see a list being edited. The answer
    // ends the wait of the sprites that asked for this request's URL whatever URL it names (a
    // failure may name none); the picture goes to the sprites waiting for the URL it names.
    std::vector<Pending> answered;
    auto waiting = std::stable_partition(pending_.begin(), pending_.end(), [&](const Pending& p) {
        return p.url != url && p.url != requestedUrl;
    });
    std::move(waiting, pending_.end(), std::back_inserter(answered));
    pending_.erase(waiting, pending_.end());
    answered.erase(std::remove_if(answered.begin(), answered.end(), [&](const Pending& p) { return p.url != url; }),
                   answered.end());
    if (!ok || answered.empty()) return;

    eng::Sprite* picture = localPath.empty() ? nullptr : eng::Sprite::create(localPath);
    if (!picture) return;
    const eng::Size newSize = picture->getContentSize();
    if (newSize.width <= 0 || newSize.height <= 0) return;
    for (Pending& p : answered) {
        const eng::Size oldSize = p.sprite->getContentSize();
        p.sprite->setSpriteFrame(picture->getSpriteFrame());
        p.sprite->setScale(std::min(oldSize.width / newSize.width, oldSize.height / newSize.height));
    }
}

void KRExtensionHelper::freshTime(eng::Label* label, int seconds) const {
    if (!label) return;
    const std::string format = TovaLanguage::getInstance()->getStrByKey("time_h_m_s");
    label->setString(formatInts(format, {seconds / 3600, (seconds % 3600) / 60, seconds % 60}));
}

std::string KRExtensionHelper::formatInts(const std::string& format, const std::vector<int>& values) {
    std::string out;
    size_t next = 0;
    size_t i = 0;
    while (i < format.size()) {
        if (format[i] != '%') {
            out += format[i++];
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            out += '%';
            i += 2;
            continue;
        }
        // "%" [flags] [width] ("d" | "i"); the width is kept small so the output stays bounded.
        size_t j = i + 1;
        while (j < format.size() && std::strchr("-+ 0#", format[j])) ++j;
        const size_t widthStart = j;
        while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j])) && j - widthStart < 2) ++j;
        const bool isInt = j < format.size() && (format[j] == 'd' || format[j] == 'i');
        if (!isInt || next >= values.size()) {
            out += format[i++];
            continue;
        }
        const std::string conversion = format.substr(i, j - i) + 'd';
        char buffer[128];
        std::snprintf(buffer, sizeof buffer, conversion.c_str(), values[next++]);
        out += buffer;
        i = j + 1;
    }
    return out;
}
