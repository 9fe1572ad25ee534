#pragma once

class TpServiceRegistry;

// Every built subsystem's adapters and links, installed as the program runs
// with them: the registration main runs, and the one its tests walk.
void registerProgramAdapters(TpServiceRegistry& registry);
