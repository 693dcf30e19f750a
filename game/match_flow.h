// Rounds and matches: scoring a crash, the match point, new rounds, pause silence and engine
// resume; the per-player crash timer with its bounce sound and sinking walls; the explosion's
// growth; the winner's jingle, blink and the match restart.
#pragma once

// Opens every frame, paused or not: volumes by camera mode, scoring, match point, new round,
// pause silence, engine resume.
void updateMatch();

// The crashed player's timer, bounce sound, sinking walls and new-round request; runs right
// after that player's view is drawn. Does nothing while paused or for a player still riding.
void crashStep(int player);

// One frame of a crashed player's walls sinking toward the floor.
void sinkWalls(int player);

// Whether `player`'s explosion is shown: it has crashed and its billboard is still below 150.
bool explosionShown(int player);

// Grows `player`'s explosion in its own view (not while paused). Deliberate: player 2's crash
// timer advances a second time while its explosion grows, so its round restarts sooner.
void growExplosion(int player);

// A fresh match from the next frame: both scores 0 and a new round requested.
void startNewMatch();

// The won match: the jingle once, the blink, and after 15 blink units a new match. Runs in the
// view of each player who has won, paused or not.
void winnerStep();
