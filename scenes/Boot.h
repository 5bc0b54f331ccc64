#pragma once
// The boot scene "Boot": the title card with its progress bar while the title scene loads.
namespace game {
void RegisterBoot();
}
