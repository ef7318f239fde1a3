#pragma once
// The host's one doorway to the application object: launch, background and foreground.
#include <functional>
#include <memory>
#include <optional>
#include <string>

class KRApplication;

namespace eng {
class Renderer;
}  // namespace eng

namespace desktop {

class AppCallins {
public:
    // `makeRenderView` opens the window for a title (null for none, e.g. headless).
    explicit AppCallins(std::function<eng::Renderer*(const std::string& title)> makeRenderView);
    ~AppCallins();

    // Launches the game. With a seed, the random generator is seeded with it right after the
    // game's own seeding, so the whole run, launch included, follows it.
    bool launch(std::optional<long> seed);
    // Each is sent once per change: a second background in a row does nothing.
    void enterBackground();
    void enterForeground();
    bool isInBackground() const { return background_; }

private:
    std::unique_ptr<KRApplication> app_;
    bool launched_ = false;
    bool background_ = false;
};

}  // namespace desktop
