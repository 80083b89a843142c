// The painters of the game objects' pictures, one per kind of object; Art::ObjectImages and
// Art::ObjectFiles put them into their lists and files.
#pragma once

#include "engine/Picture.h"

namespace ObjectArt {

// Transparent colours of the file pictures.
constexpr TRGB PaddleKey = RGB(1, 2, 2);
constexpr TRGB BlockKey = RGB(1, 2, 2);
constexpr TRGB ArmourKey = RGB(21, 23, 23); // "Block5"

// Frame sizes of the pictures whose size is ours to choose.
constexpr int PaddleFrameWidth = 148; // the guns' muzzles sit at 6, 60, 68 and 132
constexpr int CherryPaddleFrameWidth = 164;
constexpr int PaddleFrameHeight = 24;
constexpr int BossFrameWidth = 120;
constexpr int BossFrameHeight = 56;
constexpr int SmallBombFrame = 40; // "Bomb4" to "Bomb6": four square frames in a row
constexpr int BlockWidth = 57;
constexpr int BlockHeight = 20;
constexpr int BallSize = 16;

// Shots: gun 1 to 3, four frames in a row each ("Gun001" to "Gun003"), black key.
TPicture ShotStrip(int gun);
// The shot explosion, 7 frames of 88 x 88 ("Explosion01"), black key.
TPicture BigExplosion();
// The bomb explosion, 6 frames of 24 x 24 ("Explosion02"), black key.
TPicture SmallExplosion();

// Fruit: "Cherry" (7 frames of 24 x 24), "Apple" (8 frames), black key.
TPicture CherryStrip();
TPicture AppleStrip();
// Gun capsule n (1 to 4), "GT00n": 36 x 20 for the first, 40 x 20 for the others, black key.
TPicture GunPickup(int n);

// Paddle picture n (1 to 5): four frames in a row, key PaddleKey.
TPicture Paddle(int n);
// The boss: six frames in a row, black key.
TPicture Boss();
// The ball, black key.
TPicture Ball();
// Block of kind 1 to 10; key BlockKey, ArmourKey for kind 5.
TPicture Block(int kind);
// Bomb n (1 to 6), black key: 80 x 64, 64 x 64, 64 x 44, then four frames in a row each.
TPicture Bomb(int n);

} // namespace ObjectArt
