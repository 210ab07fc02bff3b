#pragma once

// Where the doll's parts sit. Every doll layer (body, faces, hair, tops, bottoms, shoes) is a
// picture of the same size, drawn at the same place on the 1024 x 600 stage, so any mix of
// layers lines up. The anchor points are where the clothes of each kind must cover the body.
namespace art::doll {

struct Spot {
    double x, y;
};

// The layer pictures and where they go on the stage.
inline constexpr int kLayerWidth = 320;
inline constexpr int kLayerHeight = 580;
inline constexpr int kStageX = 352;
inline constexpr int kStageY = 14;

inline constexpr int kStageWidth = 1024;
inline constexpr int kStageHeight = 600;

// Head: a circle; the face features stay inside it.
inline constexpr Spot kHeadCenter{160, 118};
inline constexpr double kHeadRadius = 70;

// Anchors in layer coordinates.
inline constexpr Spot kHairTop{160, 54};        // every hair style covers the crown
inline constexpr Spot kChest{160, 262};         // every top covers the chest
inline constexpr Spot kHip{160, 352};           // every bottom covers the hips
inline constexpr Spot kLeftFoot{136, 548};      // every shoe covers both feet
inline constexpr Spot kRightFoot{184, 548};

// Limbs, as centre lines drawn with round ends.
inline constexpr Spot kLeftShoulder{121, 216};
inline constexpr Spot kLeftWrist{98, 336};
inline constexpr Spot kRightShoulder{199, 216};
inline constexpr Spot kRightWrist{222, 336};
inline constexpr double kArmWidth = 24;

inline constexpr Spot kLeftHip{141, 372};
inline constexpr Spot kLeftAnkle{138, 528};
inline constexpr Spot kRightHip{179, 372};
inline constexpr Spot kRightAnkle{182, 528};
inline constexpr double kLegWidth = 30;

inline constexpr double kWaistY = 328;

}  // namespace art::doll
