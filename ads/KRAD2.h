#pragma once
// The platform's advertisement panel for the position "platform1": the platform's picture
// and two of the makers' games with their icons and three-line descriptions; touching a game
// opens it on the platform. A record with fewer than two games or without a platform picture
// makes no panel (create() gives null).
#include "platform/KRPlatformRecords.h"
#include "ui/TovaEditorBaseLayer.h"

class KRAD2 : public TovaEditorBaseLayer {
public:
    static constexpr const char* kLayoutName = "AD2.xml";

    // Null when the record holds fewer than two games or no platform picture.
    static KRAD2* create(const PXAdsData& data);
    explicit KRAD2(const PXAdsData& data);

    bool init() override;
    void flush();
    void clickBtnBegan(eng::Node* button) override;
    void clickBtnCancelled(eng::Node* button) override;

    const PXAdsData& getData() const { return data; }
    // The sprite the platform picture is loaded into.
    eng::Sprite* getPlatformSprite() const { return platformPicture; }

protected:
    PXAdsData data;

private:
    eng::Sprite* platformPicture = nullptr;  // in "pxBtn2"'s parent
};
