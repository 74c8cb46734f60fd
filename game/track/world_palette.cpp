/*
 * Paints the tint and the snow amount into shared materials once on Awake, skipping list entries
 * that resolve to no material.
 */
#include "game/track/world_palette.h"

namespace brakmoor {

void WorldPalette::Awake() { Apply(); }

void WorldPalette::Apply() const {
    for (const Asset<Material>& material : tintMaterials)
        if (Material* shared = material.get()) shared->SetColor(tint);
    for (const Asset<Material>& material : coverMaterials)
        if (Material* shared = material.get()) shared->SetFloat("Snow", snow);
}

}  // namespace brakmoor
