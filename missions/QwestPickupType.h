/*
 * Tells listeners of PickedQwestItemEvent which kind of item was picked.
 */
#pragma once
// The kinds of quest items.
namespace Game::GlobalComponent::Qwest {

// No value stands for none: a zero-initialised one reads as Phone.
enum class QwestPickupType {
    Phone = 0,
    Drug = 1,
    Alcohol = 2,
    Ball = 3,
    Book = 4,
    CameraItem = 5,
    Case = 6,
    Cigars = 7,
    CrossItem = 8,
    DocumentsFolder = 9,
    Dynamics = 10,
    FlashCard = 11,
    Hamster = 12,
    KeyCard = 13,
    Nipple = 14,
    Note_book = 15,
    Paper = 16,
};

}  // namespace Game::GlobalComponent::Qwest
