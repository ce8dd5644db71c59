#pragma once
// The small drop-down menu (sound switch, settings, contact) and the toggle that opens it. A tap
// on nothing (no 2-D collider under the pointer) closes the menu.
//
// Scene data: settings, duration; a canvas group on the menu and its child toggle "Sound". The
// menu toggle's object carries the toggle.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <string>
#include <string_view>

namespace engine {
class CanvasGroup;
class Toggle;
} // namespace engine

class RCSettingsPanel;

class RCSettingsPanelSmall final : public engine::Behaviour {
public:
    engine::Ref<RCSettingsPanel> settings;
    float duration = 0.3f;

    bool show() const { return _show; }
    void show(bool value);
    void Appear();
    void Disappear();
    // Scales the menu to `to` in `duration` seconds of real time.
    void Scale(float to);
    void OnSound(engine::Toggle* toggle);
    void OnSettings();
    void OnContactUs();
    // Opens a mail to `address` in the mail client.
    void SendEmail(const std::string& address, const std::string& subject, const std::string& body);
    // Percent-escapes `text` for a link, spaces as %20.
    static std::string MyEscapeURL(std::string_view text);
    // The mail link SendEmail opens.
    static std::string MailLink(const std::string& address, const std::string& subject, const std::string& body);

protected:
    void Start() override;

private:
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    bool _show = false;
    int _scaleId = 0;
};

class RCMenuToggle final : public engine::Behaviour {
public:
    engine::Ref<RCSettingsPanelSmall> miniSettings;

    void OnMiniSettings(bool value);
    // Whether a 2-D collider lies under a screen point.
    bool IsPointerOverGameObject(engine::Vector2 point) const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::Toggle> _toggle;
    int _toggleMask = 0;
};
