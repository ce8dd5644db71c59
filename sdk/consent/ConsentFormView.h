#pragma once
// What the sandbox's consent forms look like: a modal board over everything with the sandbox
// mark, a title, what the choice means, and Agree and Decline.

#include <functional>
#include <string>

namespace engine {
class GameObject;
}

namespace sdk::consent::detail {

struct FormText {
    std::string title;
    std::string body;
};

// Opens a form; Agree calls `answer(true)`, Decline `answer(false)`, once. Returns its root.
engine::GameObject* OpenConsentForm(const FormText& text, std::function<void(bool)> answer);
// Plays the closing animation, then destroys the form.
void CloseConsentForm(engine::GameObject* form);

} // namespace sdk::consent::detail
