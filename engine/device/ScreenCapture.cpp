#include "engine/device/ScreenCapture.h"

#include "engine/media/Texture.h"

namespace engine {

namespace {
ScreenCapture::Provider& CurrentProvider()
{
    static ScreenCapture::Provider provider;
    return provider;
}
} // namespace

std::shared_ptr<Texture> ScreenCapture::CaptureScreenshotAsTexture()
{
    const auto& provider = CurrentProvider();
    return provider ? provider() : nullptr;
}

void ScreenCapture::SetProvider(Provider provider) { CurrentProvider() = std::move(provider); }

} // namespace engine
