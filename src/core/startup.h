#pragma once
// The start-up of the game and the small routines of the main behaviour.
#include <string>

namespace platform {
class SceneObject;
}

namespace g {

// Runs the whole start-up against the installed services and the loaded scene. Returns
// false with a one-line message when the scene lacks an object the game looks up.
bool StartUp(std::string* error);
void InitData();
void Test();
void SetInput();
void GetInput();
void DeleteHitBoxAll();

}  // namespace g

namespace gl {

// Fields of the main behaviour: the sprite template, and the readout label and image.
inline platform::SceneObject* spr2d1 = nullptr;
inline platform::SceneObject* text1 = nullptr;
inline platform::SceneObject* img1 = nullptr;

// End of the loading schedule: hands over to the title.
void LoadEnd();
// Readout bound to a widget event: writes the value into text1 and moves img1.
void GetFloat(float fnum);
// Names of events bound in the scene go to the dispatcher unchanged.
void GlFunc(const std::string& name);

}  // namespace gl
