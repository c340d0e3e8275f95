#version 330 core
// The sky by the view ray's height: the horizon colour low down, the top colour overhead.
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
out vec4 fragColor;
void main() {
  vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - uCameraPos);
  float t = smoothstep(-0.02, 0.55, dir.y);
  fragColor = vec4(mix(uSkyHorizon, uSkyTop, sqrt(t)), 1.0);
}
