#pragma once
// The dashboard's round shapes, drawn once in code and shared by name: "DashboardDisc" (a filled
// circle, white, for the gear circle) and "DashboardRing" (a thick ring for the tachometer's
// radial fill). Registered before any scene loads; safe to call again (after a clear).
void RegisterDashboardSprites();
