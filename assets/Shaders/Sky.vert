#version 330 core
// One triangle over the whole view at the far plane: it only shades pixels nothing else covered.
in vec3 aPosition;
out vec2 vNdc;
void main() {
  vNdc = aPosition.xy;
  gl_Position = vec4(aPosition.xy, 1.0, 1.0);
}
