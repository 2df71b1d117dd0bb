#pragma once

class DrawingSurfaceComponent;
struct CataloguesState;
struct PlayerState;
struct RequestChannel;

// What the production sections use: the player's planets, the name caches, the request
// channel for the names and details they ask (and its busy flag), and the drawing surface,
// which may be null.
struct ProductionSectionParts {
    PlayerState &player;
    CataloguesState &catalogues;
    RequestChannel &channel;
    DrawingSurfaceComponent *surface = nullptr;
};
