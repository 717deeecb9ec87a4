#pragma once
// Registers "RewardSampleScene" (the reward windows, for pictures).
void RegisterRewardSampleScene();
