#pragma once
// A floating hit number: "+" and the short damage text, a small canvas of its own drawn
// by the GUI camera, whose label is placed each frame where the hit point lies on the
// main camera's screen. It rises 0.1 world units a frame from 0.5 above the point (15
// frames placed, handed back on the 16th, whatever the frame rate) and follows the point
// as the camera moves. The label drawn last is the number; the labels before it are its
// dark outline and show the same text.

#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/core/ref.h"

#include <string>
#include <string_view>
#include <vector>

namespace brakmoor {

class BulletHitWinUIPool;
class Camera;
class RectTransform;
class Text;

class BulletHitWinUI : public Component {
    BRAKMOOR_REFLECT(BulletHitWinUI)
public:
    static constexpr float kStartHeight = 0.5f;
    static constexpr float kRisePerFrame = 0.1f;
    static constexpr float kTopHeight = 2.0f;
    static constexpr float kPlaneDistance = 20.0f;

    bool isVisible = false;
    Vector3 localOffset{0.0f};  // z from the template

    void Awake() override;
    void LateUpdate() override;

    void OnUIPoolCreate(BulletHitWinUIPool* pool);
    void Init(std::string_view score, const Vector3& _targetPosition, bool isCrit);
    void HideMeter();
    // A number from the pool for a counted hit at a world point (nothing without a pool).
    static void ShowHit(std::string_view score, const Vector3& where);
    // The soldier's own loss: "-" and the damage, in red, from the same pool.
    static void ShowDamage(std::string_view damage, const Vector3& where);

    const std::string& shownText() const { return text_; }
    Color shownColor() const;
    const Vector3& target() const { return targetPos; }

private:
    void Begin(char sign, std::string_view score, const Vector3& where, const Color& color);
    void ShowLabels(bool on);
    void UseGuiCamera();

    Ref<RectTransform> _myCanvas;
    Vector3 targetPos{0.0f};
    Ref<Camera> mainCamera;
    Ref<Text> creditText;
    std::vector<Ref<Text>> outline_;
    Ref<Transform> thisTrans;
    Ref<RectTransform> labelRect_;
    Ref<BulletHitWinUIPool> _pool;
    std::string text_;  // reused, so a hit builds its text without the heap
};

}  // namespace brakmoor
