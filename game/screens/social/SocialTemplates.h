#pragma once
// Registers the templates of the social and promotion windows (feedback,
// other games, rate, share, social media, player versus player).
void RegisterSocialTemplates();
