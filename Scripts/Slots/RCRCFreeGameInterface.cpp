/*
 * Swaps an image's sprite as the reel set reports free games starting and ending, listening only
 * between OnEnable and OnDisable.
 */
#include "Slots/RCRCFreeGameInterface.h"

#include "Slots/RCReels.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

void RCRCFreeGameInterface::Awake()
{
    _image = GetComponent<engine::Image>();
    // The sprite shown at this point is remembered, since it is the one put back when free games
    // end.
    if (engine::Image* image = _image.get())
        _gamePlaySprite = image->sprite();
}

void RCRCFreeGameInterface::OnEnable()
{
    if (RCReels* machine = reels.get())
        machine->FreeGameValueChangedEvent.Subscribe(this, [this](bool value) { FreeGameValueChanged(value); });
}

void RCRCFreeGameInterface::OnDisable()
{
    if (RCReels* machine = reels.get())
        machine->FreeGameValueChangedEvent.Unsubscribe(this);
}

void RCRCFreeGameInterface::FreeGameValueChanged(bool value)
{
    if (engine::Image* image = _image.get())
        image->sprite(value ? freeGameSprite : _gamePlaySprite);
}
