#pragma once
// Surface settings of a renderer: shader, colour, texture, blending and named float
// properties. Loaded from data (materials/<name>.json) and shared by every renderer
// that names the file; Renderer::material() gives a renderer its own copy.
//
//   {"shader": "lit" | "unlit" | "particle",
//    "color": "#ff3020", "texture": "textures/x.png",
//    "blend": "opaque" | "transparent" | "additive",
//    "curved": true, "fog": true, "doubleSided": false,
//    "floats": {"CurveX": 0, "CurveY": 0}}
//
// The curved-world bend reads the float properties "CurveX" and "CurveY" (set by the
// game every frame on the shared materials): a point d units ahead of the camera (along
// +z) moves by (CurveX, -CurveY) * d * d / 1000, so positive CurveY bends the world down.
// Materials with "curved": false never bend. "Snow" (0..1) whitens the lit shader's
// faces that turn up, as snow lying on them.

#include "engine/core/math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace brakmoor {

class Texture;

enum class MaterialShader { Lit, Unlit, Particle };
enum class BlendMode { Opaque, Transparent, Additive };

class Material {
public:
    Material() = default;
    // A copy with its own properties (and no GPU state of its own to share).
    std::shared_ptr<Material> Clone() const;

    static std::shared_ptr<Material> Load(const std::string& path, std::string& error);
    static std::shared_ptr<Material> Parse(const std::string& text, const std::string& file,
                                           std::vector<std::string>& errors);

    MaterialShader shader() const { return shader_; }
    void SetShader(MaterialShader shader) { shader_ = shader; Changed(); }
    BlendMode blendMode() const { return blend_; }
    void SetBlendMode(BlendMode mode) { blend_ = mode; Changed(); }
    bool transparent() const { return blend_ != BlendMode::Opaque; }

    // Unclamped: an alpha animated below 0 is kept as it is (it draws as 0).
    const Color& color() const { return color_; }
    void SetColor(const Color& color) { color_ = color; Changed(); }
    // "_Color" and "color" name the main colour; other names are not stored.
    Color GetColor(std::string_view name) const;
    void SetColor(std::string_view name, const Color& color);

    Texture* mainTexture() const { return texture_.get(); }
    const std::shared_ptr<Texture>& sharedTexture() const { return texture_; }
    void SetMainTexture(std::shared_ptr<Texture> texture) { texture_ = std::move(texture); Changed(); }

    // Named floats; an unknown name reads as 0. Setting a known name allocates nothing.
    float GetFloat(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    bool HasProperty(std::string_view name) const;

    bool curved() const { return curved_; }
    void SetCurved(bool curved) { curved_ = curved; Changed(); }
    bool fog() const { return fog_; }
    void SetFog(bool fog) { fog_ = fog; Changed(); }
    bool doubleSided() const { return doubleSided_; }
    void SetDoubleSided(bool doubleSided) { doubleSided_ = doubleSided; Changed(); }

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    uint32_t version() const { return version_; }

    // Shortcuts the renderer reads every draw.
    float curveX() const { return curve_[0]; }
    float curveY() const { return curve_[1]; }
    // "Snow": 0..1 of the lit shader's white cover on faces turned up.
    float snow() const { return snow_; }

private:
    void Changed() { ++version_; }

    MaterialShader shader_ = MaterialShader::Lit;
    BlendMode blend_ = BlendMode::Opaque;
    Color color_ = Color::White();
    std::shared_ptr<Texture> texture_;
    struct FloatProperty {
        std::string name;
        float value = 0;
    };
    std::vector<FloatProperty> floats_;
    float curve_[2] = {0, 0};
    float snow_ = 0;
    bool curved_ = true;
    bool fog_ = true;
    bool doubleSided_ = false;
    std::string name_;
    uint32_t version_ = 1;
};

}  // namespace brakmoor
