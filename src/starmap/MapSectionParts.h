#pragma once

struct ClientSettings;
struct ComponentSet;
struct FleetsState;
struct PlayerState;
struct RequestChannel;
struct Services;
struct StarMapState;

// What the map section and its views use: the star catalogue and the star details; the fleets
// the map draws and a click describes; the player's planets (the own marks, the probe's
// start); the settings the map keeps its view, labels and splitter in; the request channel for
// star details and probes; the clock, prompts and main window; the components (the drawing
// surface, read at every use, may be null).
struct MapSectionParts {
    StarMapState &map;
    const FleetsState &fleets;
    const PlayerState &player;
    ClientSettings &settings;
    RequestChannel &channel;
    const Services &services;
    const ComponentSet &components;
};
