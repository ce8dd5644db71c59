#include "SlotUI/RCSettingsPanelSmall.h"

#include "SlotUI/RCSettingsPanel.h"

#include "Game/RCGameManager.h"
#include "Game/RCGameSettings.h"

#include "uikit/BackStack.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/device/Application.h"
#include "engine/ui/EventSystem.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Physics2D.h"
#include "engine/ui/Toggle.h"

void RCSettingsPanelSmall::Start()
{
    _canvasGroup = GetComponent<engine::CanvasGroup>();
    if (engine::Transform* t = transform()->Find("Sound"))
        if (auto* toggle = t->gameObject()->GetComponent<engine::Toggle>(); toggle && RCGameSettings::instance)
            toggle->SetIsOnWithoutNotify(RCGameSettings::instance->sound());
    _show = false;
}

void RCSettingsPanelSmall::show(bool value)
{
    // A repeated value must not restart the animation.
    if (value == _show)
        return;
    _show = value;
    if (value)
        Appear();
    else
        Disappear();
    // Input goes off as soon as closing starts, so a tap cannot hit a control on the shrinking
    // menu.
    if (engine::CanvasGroup* group = _canvasGroup.get()) {
        group->interactable(value);
        group->blocksRaycasts(value);
    }
}

void RCSettingsPanelSmall::Appear()
{
    Scale(1);
}

void RCSettingsPanelSmall::Disappear()
{
    Scale(0);
}

void RCSettingsPanelSmall::Scale(float to)
{
    engine::Tween::Cancel(_scaleId);
    _scaleId = engine::Tween::Scale(gameObject(), engine::Vector3::one() * to, duration)
                   .SetEase(to > 0 ? engine::Ease::OutBack : engine::Ease::InBack)
                   .SetIgnoreTimeScale()
                   // Scripts that drive a window wait for this line rather than for the animation's time.
                   .SetOnComplete([to] { engine::Log::Info(to > 0 ? "[RCSettingsPanelSmall] The menu stands open"
                                                                  : "[RCSettingsPanelSmall] The menu is closed"); })
                   .id();
}

void RCSettingsPanelSmall::OnSound(engine::Toggle* toggle)
{
    if (toggle && RCGameSettings::instance)
        RCGameSettings::instance->sound(toggle->isOn());
}

void RCSettingsPanelSmall::OnSettings()
{
    if (RCSettingsPanel* panel = settings.get())
        panel->Appear();
}

void RCSettingsPanelSmall::OnContactUs()
{
    // The configured address stands in when no game manager exists.
    const std::string address = RCGameManager::instance ? RCGameManager::instance->supportEmail : Config::supportEmail;
    SendEmail(address, "Hi", "");
}

void RCSettingsPanelSmall::SendEmail(const std::string& address, const std::string& subject, const std::string& body)
{
    engine::Application::OpenURL(MailLink(address, subject, body));
}

std::string RCSettingsPanelSmall::MailLink(const std::string& address, const std::string& subject,
                                           const std::string& body)
{
    // Subject and body are escaped because a bare "&" in them would end the field early. The
    // contact entry's values give "?subject=Hi&body=".
    return "mailto:" + address + "?subject=" + MyEscapeURL(subject) + "&body=" + MyEscapeURL(body);
}

std::string RCSettingsPanelSmall::MyEscapeURL(std::string_view text)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string escaped;
    // Bytes are read as unsigned: with a signed char, a byte above 0x7F would give a negative
    // index into hex below.
    for (unsigned char c : text) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_' || c == '.';
        if (plain) {
            escaped += static_cast<char>(c);
        } else if (c == ' ') {
            escaped += '+';
        } else {
            // Each remaining byte becomes "%" and its two hex digits: "&" is 0x26 and gives %26,
            // and a two-byte UTF-8 letter gives two such groups.
            escaped += '%';
            escaped += hex[c >> 4];
            escaped += hex[c & 0xF];
        }
    }
    // Mail clients read "+" literally; a space must arrive as %20. A "+" of the text itself is
    // already %2B here.
    std::string out;
    // "a b+c" is "a+b%2Bc" at this point and leaves as "a%20b%2Bc".
    for (char c : escaped)
        out += c == '+' ? std::string("%20") : std::string(1, c);
    return out;
}

// The menu toggle.

void RCMenuToggle::Awake()
{
    _toggle = GetComponent<engine::Toggle>();
    // The engine has no named layers; the menu's objects keep layer 0.
    _toggleMask = 0;
    // Registered under this object, which lets OnDestroy remove it. The handler holds a bare
    // pointer and must not outlive the object.
    if (engine::Toggle* toggle = _toggle.get())
        toggle->onValueChanged.Subscribe(this, [this](bool value) { OnMiniSettings(value); });
}

void RCMenuToggle::OnDestroy()
{
    if (engine::Toggle* toggle = _toggle.get())
        toggle->onValueChanged.UnsubscribeAll(this);
}

void RCMenuToggle::OnMiniSettings(bool value)
{
    if (RCSettingsPanelSmall* menu = miniSettings.get())
        menu->show(value);
    // Open, the drop-down is the panel on top: Escape, B or Start close it.
    if (value) {
        const engine::Ref<engine::Toggle> toggle = _toggle;
        uikit::BackStack::Opened(this, [toggle] {
            if (engine::Toggle* t = toggle.get())
                t->isOn(false);
        });
    } else {
        uikit::BackStack::Closed(this);
    }
}

bool RCMenuToggle::IsPointerOverGameObject(engine::Vector2 point) const
{
    return engine::Physics2D::OverlapPoint(point) != nullptr;
}

void RCMenuToggle::OnEnable()
{
    // A controller's Start opens the drop-down as a tap on the button does.
    const engine::Ref<engine::Toggle> toggle = _toggle;
    uikit::BackStack::SetSceneMenu(this, [toggle] {
        if (engine::Toggle* t = toggle.get(); t && t->isActiveAndEnabled() && t->IsInteractable())
            t->isOn(true);
    });
    // Heard at the press, before the press reaches what is under it: a tap on the toggle itself
    // (press and release in one frame or not) is judged by the toggle alone.
    engine::EventSystem::pressed().Subscribe(this, [this](const engine::PointerEventData& press) {
        if (!IsPointerOverGameObject(press.position))
            if (engine::Toggle* toggle = _toggle.get())
                toggle->isOn(false);
    });
}

void RCMenuToggle::OnDisable()
{
    engine::EventSystem::pressed().UnsubscribeAll(this);
    uikit::BackStack::Closed(this);
}
