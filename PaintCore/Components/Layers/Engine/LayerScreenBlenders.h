#pragma once

#include <map>
#include <memory>

#include "PSDBlendMode.h"

namespace npc {
class GenericBlender;
}

// The blenders of a stack's screen update, kept from one update to the next:
// an update then makes no blender, and the piece lists of the blenders' walks
// keep their room.  A blender is lent reset (opacity 1, no input) and, when
// the loan ends, lets go of the images it was given, so that it keeps no
// layer or image plane alive.  A blender still on loan is never lent twice:
// a second loan of its mode gets a blender of its own.
class LayerScreenBlenders
{
public:
    class Loan
    {
    public:
        explicit Loan(std::shared_ptr<npc::GenericBlender> blender) : m_blender(std::move(blender)) {}
        ~Loan();
        Loan(Loan&&) = default;
        Loan(const Loan&) = delete;
        Loan& operator=(const Loan&) = delete;
        Loan& operator=(Loan&&) = delete;

        npc::GenericBlender* operator->() const { return m_blender.get(); }
        npc::GenericBlender& operator*() const { return *m_blender; }

    private:
        std::shared_ptr<npc::GenericBlender> m_blender;
    };

    LayerScreenBlenders() = default;
    LayerScreenBlenders(const LayerScreenBlenders&) = delete;
    LayerScreenBlenders& operator=(const LayerScreenBlenders&) = delete;

    // The blender of a layer in mode, as CreateLayerBlender makes it.
    Loan layer(PSDBlendMode mode);
    // The blender that replaces the output's pixels with the input's.
    Loan replace();

private:
    Loan lend(std::shared_ptr<npc::GenericBlender>& kept, std::shared_ptr<npc::GenericBlender> (*make)(int), int mode);

    std::map<int, std::shared_ptr<npc::GenericBlender>> m_layers;
    std::shared_ptr<npc::GenericBlender> m_replace;
};
