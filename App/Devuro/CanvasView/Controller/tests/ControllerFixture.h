#pragma once

#include <memory>

#include "StandInCanvasNeighbours.h"
#include "TestFactory.h"
#include "TpHeadlessRazereVivaController.h"
#include "TpPenEvent.h"

// A headless controller of a 1000 × 1000 point view over the scripted
// neighbours, showing a stand-in document; the toolkit's timers run on the
// test factory's manual clock.
struct ControllerFixture
{
    ControllerFixture(int width = 1000, int height = 1000)
        : controller(std::make_unique<TpHeadlessRazereVivaController>(width, height))
    {
        controller->setDocument(&document, false, false);
        neighbours.m_log.clear();
        controller->m_log.clear();
    }

    static TpPenEvent pen(float x = 10, float y = 20)
    {
        return TpPenEvent(x, y, 1, 0, 90, 0, 0, TpPenEvent::kInputMouse, 1);
    }

    TestFactory factory;
    StandInCanvasNeighbours neighbours;
    StandInDocument document;
    std::unique_ptr<TpHeadlessRazereVivaController> controller;
};
