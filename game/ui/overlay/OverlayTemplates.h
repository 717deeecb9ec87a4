#pragma once
// Registers the battle overlay's window and element templates.
void RegisterOverlayTemplates();
