/*
 * Keeps one shared record of the visible area, the language, the image folder and the writable
 * path, and offers resource names, messages and node pictures beside it. initData() fills the
 * record from the director and the platform; the getters then only read it, and before that call
 * they give the member defaults, such as 1136 x 640 and the non-Chinese language. The screen
 * centre and the language choice are also handed to KRUIFacts, so code that changes them here has
 * to pass them on as well.
 */
#include "app/KRGameHelper.h"

#include "events/KREventBus.h"
#include "app/KRTrace.h"
#include "engine/base/Log.h"
#include "engine/base/MessageBox.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/nodes/Node.h"
#include "engine/render/RenderTexture.h"
#include "platform/KRIosAndroid.h"
#include "ui/KRUIFacts.h"
#include "ui/TovaLanguage.h"

KRGameHelper* KRGameHelper::GetInstance() {
    static KRGameHelper* instance = new KRGameHelper();
    return instance;
}

void KRGameHelper::initData() {
    eng::Director& director = eng::Director::instance();
    director.setDesignResolution(eng::Size(kDesignWidth, kDesignHeight), eng::ResolutionPolicy::FixedHeight);
    KRGameHelper* self = GetInstance();
    // Read after setDesignResolution(), so that the recorded area belongs to the new resolution.
    self->visibleSize_ = director.getVisibleSize();
    self->screenLeft_ = director.getVisibleOrigin().x;
    self->screenBottom_ = director.getVisibleOrigin().y;
    self->imageFolder_ = "GameImage/";
    self->imageScale_ = 1.0f;
    // getScreenCenter() computes from the size and origin stored above, so this call has to come
    // after them.
    KRUIFacts::setScreenCenter(getScreenCenter());
    initLocalLanguage();
    setWriteFilePath();
}

void KRGameHelper::initLocalLanguage() {
    // A non-zero answer from the platform selects Chinese, zero the other language.
    GetInstance()->language_ = KRIosAndroid::GetInstance()->PXGetLanguage() ? kLanguageChinese : kLanguageOther;
    KRUIFacts::setChineseLanguage(isChineseLanguage());
}

// saveLayerAsImage() does not use this path; it asks the engine's FileUtils for its folder.
void KRGameHelper::setWriteFilePath() { GetInstance()->writablePath_ = KRIosAndroid::GetInstance()->PXGetWriteFilePath(); }

const std::string& KRGameHelper::getWriteFilePath() { return GetInstance()->writablePath_; }

bool KRGameHelper::isChineseLanguage() { return GetInstance()->language_ == kLanguageChinese; }

int KRGameHelper::getLanguage() { return GetInstance()->language_; }

eng::Size KRGameHelper::getVisibleSize() { return GetInstance()->visibleSize_; }

float KRGameHelper::getScreenLeft() { return GetInstance()->screenLeft_; }

float KRGameHelper::getScreenBottom() { return GetInstance()->screenBottom_; }

eng::Vec2 KRGameHelper::getScreenCenter() {
    const KRGameHelper* self = GetInstance();
    // Half the size is counted from the visible origin, not from zero: 1136 x 640 at origin (0, 0)
    // gives (568, 320), at origin (20, 0) it gives (588, 320).
    return eng::Vec2(self->screenLeft_ + self->visibleSize_.width / 2, self->screenBottom_ + self->visibleSize_.height / 2);
}

float KRGameHelper::getImageScale() { return GetInstance()->imageScale_; }

const std::string& KRGameHelper::getImageFolder() { return GetInstance()->imageFolder_; }

std::string KRGameHelper::rResouceImageName(const std::string& name) { return getImageFolder() + name + ".pvr.ccz"; }

std::string KRGameHelper::rResoucePlistName(const std::string& name) { return getImageFolder() + name + ".plist"; }

std::string KRGameHelper::rResouceArmName(const std::string& name) { return getImageFolder() + name + ".ExportJson"; }

void KRGameHelper::pushEvent(const std::string& name, eng::Ref* payload) { KREventBus::push(name, payload); }

void KRGameHelper::showMessageBox(const std::string& titleKey, const std::string& textKey) {
    // The trace carries the keys, not the looked-up texts, so its line is the same in every
    // language.
    KRTrace::emit("messagebox", titleKey, textKey);
    TovaLanguage* texts = TovaLanguage::getInstance();
    eng::MessageBox::show(texts->getStrByKey(titleKey), texts->getStrByKey(textKey));
}

void KRGameHelper::saveLayerAsImage(eng::Node* node, const std::function<void(const std::string&)>& done) {
    // Stays empty unless saveToFile() succeeds, so an empty path is the single failure signal for
    // both the log and `done`.
    std::string path;
    eng::RenderTexture* picture =
        node != nullptr ? eng::RenderTexture::create(node->getContentSize().width, node->getContentSize().height)
                        : nullptr;
    if (picture != nullptr) {
        picture->render(node);
        const std::string target = eng::FileUtils::instance().getWritablePath() + kShareImageName;
        if (picture->saveToFile(target)) path = target;
    }
    if (path.empty()) {
        eng::log("saveLayerAsImage: nothing saved");
    } else {
        eng::log("saveLayerAsImage:%s", path.c_str());
    }
    // Calling an empty std::function would throw; a set one runs on failure too, so the caller is
    // not left waiting.
    if (done) done(path);
}
