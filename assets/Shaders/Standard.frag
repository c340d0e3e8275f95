#version 330 core
// Hemisphere ambient (a sky and a ground colour by the way the surface faces) plus up to four
// directional lights, a soft highlight, emission on top, then distance fog. Kept cheap: on a
// software rasteriser every pixel of lit geometry runs this.
in vec3 vNormal;
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uMainTex;
uniform vec4 uColor;
uniform vec4 uEmission;
uniform vec3 uHemiSky;
uniform vec3 uHemiGround;
uniform vec3 uFogColor;
uniform vec3 uFog;  // start, 1 / (end - start), strength at the end (0: no fog)
uniform vec3 uLightDir[4];
uniform vec3 uLightColor[4];
uniform int uLightCount;
uniform float uGlossiness;
uniform vec3 uCameraPos;
out vec4 fragColor;
void main() {
  vec4 base = texture(uMainTex, vUv) * uColor * vColor;
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 eye = uCameraPos - vWorld;
  vec3 toEye = normalize(eye);
  vec3 light = mix(uHemiGround, uHemiSky, n.y * 0.5 + 0.5);
  vec3 spec = vec3(0.0);
  for (int i = 0; i < uLightCount; ++i) {
    vec3 l = normalize(uLightDir[i]);
    float d = max(dot(n, l), 0.0);
    light += uLightColor[i] * d;
    if (d > 0.0 && uGlossiness > 0.0) {
      vec3 h = normalize(l + toEye);
      // Schlick's stand-in for pow(x, e): one division instead of a log and an exp per pixel.
      float x = max(dot(n, h), 0.0);
      float e = 8.0 + uGlossiness * 120.0;
      spec += uLightColor[i] * (x / (e - e * x + x)) * uGlossiness;
    }
  }
  vec3 lit = base.rgb * light + spec + uEmission.rgb;
  float fog = clamp((length(eye) - uFog.x) * uFog.y, 0.0, 1.0) * uFog.z;
  fragColor = vec4(mix(lit, uFogColor, fog), base.a);
}
