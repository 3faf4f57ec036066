#!/usr/bin/env python3
"""Dessine toutes les images du programme : icônes de l'arbre et des menus,
images du sablier, logo et icône de l'application.

Chaque image est tracée à quatre fois sa taille puis réduite (LANCZOS) : les
bords sont lissés sans police ni thème d'icônes. Le résultat est enregistré
dans le dépôt, la construction ne lance pas Python.

Usage : /usr/bin/python3 dessiner_images.py [dossier_images]
        (par défaut : ../images à côté de ce script)
"""

import math
import os
import sys
from contextlib import contextmanager

from PIL import Image, ImageChops, ImageDraw

SURECHANTILLON = 4

# Palette : couleurs saturées et contour sombre, lisibles sur le fond bleu pâle
# des fenêtres (233, 241, 250).
CONTOUR = (34, 40, 58)
PEAU = (250, 204, 160)
BRUN = (112, 66, 34)
NOIR_CHEVEUX = (48, 40, 38)
BLOND = (246, 190, 52)
ROUX = (222, 112, 40)
GRIS_CHEVEUX = (150, 150, 160)
BLANC = (255, 255, 255)
BLEU = ((92, 150, 240), (36, 86, 196))
ROUGE = ((240, 84, 112), (196, 30, 70))
ROSE = ((255, 140, 196), (226, 70, 150))
VERT = ((110, 210, 96), (40, 150, 52))
ORANGE = ((255, 176, 64), (232, 120, 20))
VIOLET = ((170, 120, 230), (110, 60, 190))
TURQUOISE = ((70, 200, 200), (20, 140, 150))
SOMBRE = ((76, 82, 100), (34, 38, 52))
MARINE = ((52, 60, 96), (24, 28, 52))
OR = (250, 196, 40)
BLEU_NUIT = (40, 60, 140)


def decaler(masque, dx, dy):
    sortie = Image.new("L", masque.size, 0)
    sortie.paste(masque, (dx, dy))
    return sortie


def dilater(masque, rayon):
    """Épaissit un masque d'un disque de `rayon` pixels (par petits disques successifs)."""
    restant = int(round(rayon))
    resultat = masque
    while restant > 0:
        pas = min(restant, 3)
        base = resultat
        for dx in range(-pas, pas + 1):
            for dy in range(-pas, pas + 1):
                if (dx or dy) and dx * dx + dy * dy <= pas * pas + pas:
                    resultat = ImageChops.lighter(resultat, decaler(base, dx, dy))
        restant -= pas
    return resultat


def union(*masques):
    resultat = masques[0]
    for m in masques[1:]:
        resultat = ImageChops.lighter(resultat, m)
    return resultat


def inter(a, b):
    return ImageChops.darker(a, b)


def moins(a, b):
    return ImageChops.subtract(a, b)


def rgba(couleur, alpha=255):
    return tuple(couleur[:3]) + ((couleur[3],) if len(couleur) > 3 else (alpha,))


class Toile:
    """Image tracée en unités de dessin (`unites` de côté), rendue à `taille` pixels."""

    def __init__(self, taille, unites=None, trait=0.9):
        self.taille = taille
        self.unites = unites or taille
        self.px = SURECHANTILLON * taille / self.unites
        self.dim = SURECHANTILLON * taille
        self.image = Image.new("RGBA", (self.dim, self.dim), (0, 0, 0, 0))
        self.trait = trait
        self._repere = (0.0, 0.0, 1.0)
        self.limite = None  # masque hors duquel rien n'est posé

    @contextmanager
    def repere(self, ox, oy, echelle=1.0):
        """Dessine une figure conçue ailleurs, déplacée en (ox, oy) et mise à l'échelle."""
        ancien = self._repere
        x, y, s = ancien
        self._repere = (x + ox * s, y + oy * s, s * echelle)
        try:
            yield
        finally:
            self._repere = ancien

    def p(self, x, y):
        ox, oy, s = self._repere
        return ((ox + x * s) * self.px, (oy + y * s) * self.px)

    def lg(self, d):
        return d * self._repere[2] * self.px

    def vide(self):
        return Image.new("L", (self.dim, self.dim), 0)

    def _masque(self, trace):
        m = self.vide()
        trace(ImageDraw.Draw(m))
        return m

    def ellipse(self, cx, cy, rx, ry=None):
        ry = rx if ry is None else ry
        (x0, y0), (x1, y1) = self.p(cx - rx, cy - ry), self.p(cx + rx, cy + ry)
        return self._masque(lambda d: d.ellipse([x0, y0, x1, y1], fill=255))

    def poly(self, points):
        pts = [self.p(x, y) for x, y in points]
        return self._masque(lambda d: d.polygon(pts, fill=255))

    def rect(self, x0, y0, x1, y1, r=0.0):
        (a, b), (c, e) = self.p(x0, y0), self.p(x1, y1)
        if r > 0:
            return self._masque(lambda d: d.rounded_rectangle([a, b, c, e], radius=self.lg(r), fill=255))
        return self._masque(lambda d: d.rectangle([a, b, c, e], fill=255))

    def ligne(self, points, largeur):
        """Ligne brisée à bouts ronds."""
        pts = [self.p(x, y) for x, y in points]
        w = self.lg(largeur)

        def trace(d):
            d.line(pts, fill=255, width=max(1, int(round(w))), joint="curve")
            for x, y in (pts[0], pts[-1]):
                d.ellipse([x - w / 2, y - w / 2, x + w / 2, y + w / 2], fill=255)

        return self._masque(trace)

    def arc(self, cx, cy, r, debut, fin, largeur):
        """Arc de cercle épais, angles en degrés dans le sens horaire depuis 3 heures."""
        points = []
        etendue = (fin - debut) % 360 or 360
        n = max(8, int(etendue / 6))
        for i in range(n + 1):
            a = math.radians(debut + etendue * i / n)
            points.append((cx + r * math.cos(a), cy + r * math.sin(a)))
        return self.ligne(points, largeur)

    def poser(self, masque, couleur):
        """Pose une couleur unie, ou un dégradé vertical (haut, bas), à travers un masque."""
        if self.limite is not None:
            masque = inter(masque, self.limite)
        boite = masque.getbbox()
        if not boite:
            return
        if isinstance(couleur[0], tuple):
            haut, bas = couleur
            h = boite[3] - boite[1]
            colonne = Image.new("RGBA", (1, h))
            for i in range(h):
                f = i / max(1, h - 1)
                colonne.putpixel((0, i), tuple(int(round(a + (b - a) * f)) for a, b in zip(rgba(haut), rgba(bas))))
            calque = Image.new("RGBA", masque.size, (0, 0, 0, 0))
            calque.paste(colonne.resize((boite[2] - boite[0], h)), boite[:2])
            alpha = ImageChops.multiply(calque.getchannel("A"), masque)
        else:
            c = rgba(couleur)
            calque = Image.new("RGBA", masque.size, c[:3] + (255,))
            alpha = masque if c[3] == 255 else masque.point(lambda v: v * c[3] // 255)
        calque.putalpha(alpha)
        self.image = Image.alpha_composite(self.image, calque)

    def peindre(self, masque, couleur, contour=True, trait=None):
        """Remplit un masque, entouré d'un trait sombre qui le détache de ce qui est dessous."""
        if self.limite is not None:
            masque = inter(masque, self.limite)
        if contour:
            epaisseur = (self.trait if trait is None else trait) * self.px * min(1.0, max(0.7, self._repere[2]))
            self.poser(moins(dilater(masque, epaisseur), masque), CONTOUR)
        self.poser(masque, couleur)

    def rendu(self):
        return self.image.resize((self.taille, self.taille), Image.LANCZOS)


# --- Personnages --------------------------------------------------------------
# Un adulte est un buste (tête et épaules) ; un enfant est une petite figure en
# pied : la silhouette suffit à les distinguer à 16 pixels.

def visage(t, cx, cy, r, couleur):
    """Tête, yeux et cheveux coiffés en calotte."""
    t.peindre(t.ellipse(cx, cy, r), PEAU)
    calotte = inter(t.ellipse(cx, cy - r * 0.2, r * 1.08, r * 0.96), t.rect(cx - 2 * r, cy - 2 * r, cx + 2 * r, cy - r * 0.4))
    t.peindre(calotte, couleur, trait=0.6)
    t.poser(union(t.ellipse(cx - r * 0.38, cy + r * 0.12, r * 0.15, r * 0.19),
                  t.ellipse(cx + r * 0.38, cy + r * 0.12, r * 0.15, r * 0.19)), CONTOUR)


def buste(t, cx, cy, r, habit, cheveux="court", teinte=BRUN, bas=16.0, epaules=1.95):
    """Tête de rayon r centrée en (cx, cy) sur des épaules coupées à `bas`."""
    if cheveux == "long":
        t.peindre(t.ellipse(cx, cy + r * 0.1, r * 1.4, r * 1.3), teinte)
    corps = inter(t.ellipse(cx, cy + r * 2.85, r * epaules, r * 2.0), t.rect(cx - 3 * r, cy, cx + 3 * r, bas))
    t.peindre(corps, habit)
    if cheveux == "long":
        # Mèches tombant sur les épaules de part et d'autre du cou.
        t.peindre(union(t.rect(cx - r * 1.4, cy, cx - r * 0.55, cy + r * 2.0, r * 0.4),
                        t.rect(cx + r * 0.55, cy, cx + r * 1.4, cy + r * 2.0, r * 0.4)), teinte)
    if cheveux == "couettes":
        for sens in (-1, 1):
            t.peindre(t.ellipse(cx + sens * r * 1.3, cy + r * 0.25, r * 0.62), teinte)
    visage(t, cx, cy, r, teinte)


def enfant(t, cx, haut, echelle, fille):
    """Enfant en pied, 15 unités de haut à l'échelle 1 ; fille : robe rose et couettes."""
    with t.repere(cx, haut, echelle):
        jambes = union(t.rect(-2.0, 11.6, -0.55, 14.3, 0.3), t.rect(0.55, 11.6, 2.0, 14.3, 0.3))
        t.peindre(jambes, PEAU)
        t.peindre(union(t.ellipse(-1.35, 14.5, 1.15, 0.65), t.ellipse(1.35, 14.5, 1.15, 0.65)), NOIR_CHEVEUX)
        if fille:
            bras = t.ligne([(-2.2, 7.6), (-3.7, 10.6)], 1.1)
            bras = union(bras, t.ligne([(2.2, 7.6), (3.7, 10.6)], 1.1))
            t.peindre(bras, PEAU)
            robe = t.poly([(-2.1, 6.6), (2.1, 6.6), (4.3, 12.4), (-4.3, 12.4)])
            t.peindre(union(robe, t.ellipse(-2.2, 7.4, 1.1), t.ellipse(2.2, 7.4, 1.1)), ROSE)
        else:
            mains = union(t.ellipse(-3.75, 10.4, 0.85), t.ellipse(3.75, 10.4, 0.85))
            t.peindre(mains, PEAU)
            t.peindre(t.rect(-2.5, 10.6, 2.5, 12.6, 0.3), MARINE)
            maillot = t.poly([(-2.6, 6.6), (2.6, 6.6), (4.6, 9.6), (3.0, 10.3), (2.5, 9.3), (2.5, 11.2),
                              (-2.5, 11.2), (-2.5, 9.3), (-3.0, 10.3), (-4.6, 9.6)])
            t.peindre(maillot, BLEU)
        if fille:
            for sens in (-1, 1):
                t.peindre(t.ellipse(sens * 3.6, 3.6, 1.35, 1.55), ROUX)
        visage(t, 0, 3.5, 2.9, ROUX if fille else BRUN)


# --- Icônes de l'arbre (16 x 16) ----------------------------------------------

def icone_etablissement(t):
    t.peindre(t.rect(7.4, 0.4, 8.4, 5.0), SOMBRE)  # mât
    drapeau = [(8.4, 0.5, 9.7, BLEU_NUIT), (9.7, 0.5, 11.0, BLANC), (11.0, 0.5, 12.3, (226, 40, 50))]
    t.peindre(t.rect(8.4, 0.5, 12.3, 3.3), BLANC, trait=0.6)
    for x0, y0, x1, c in drapeau:
        t.poser(t.rect(x0, y0, x1, 3.3), c)
    t.peindre(t.rect(2.2, 5.0, 13.8, 15.2), ((246, 226, 186), (214, 186, 136)))
    t.peindre(t.rect(1.4, 4.0, 14.6, 5.8, 0.4), ((196, 90, 64), (150, 60, 40)))
    for ligne in (7.0, 9.9):
        for x in (3.6, 7.0, 10.4):
            t.poser(t.rect(x, ligne, x + 2.0, ligne + 1.8), (56, 120, 210))
    for x in (3.6, 10.4):
        t.poser(t.rect(x, 12.6, x + 2.0, 14.4), (56, 120, 210))
    t.peindre(t.rect(6.8, 12.2, 9.2, 15.2), (140, 80, 40), trait=0.6)


def icone_deux_personnes(t):
    buste(t, 10.6, 4.4, 2.7, VERT, "court", NOIR_CHEVEUX, bas=15.2)
    buste(t, 6.0, 6.9, 3.0, BLEU, "court", BRUN, bas=15.4)


def icone_homme(t):
    buste(t, 8, 5.0, 3.2, BLEU, "court", BRUN, bas=15.4)
    t.poser(t.poly([(6.3, 9.0), (9.7, 9.0), (8.0, 11.4)]), BLANC)


def icone_femme(t):
    buste(t, 8, 5.2, 3.0, ROUGE, "long", BLOND, bas=15.4, epaules=1.7)


def icone_tableur(t):
    feuille = t.poly([(2.4, 0.8), (10.2, 0.8), (13.6, 4.2), (13.6, 15.2), (2.4, 15.2)])
    t.peindre(feuille, BLANC)
    t.peindre(t.poly([(10.2, 0.8), (10.2, 4.2), (13.6, 4.2)]), (200, 210, 220), trait=0.6)
    t.poser(t.rect(4.0, 5.4, 12.0, 7.2), VERT[1])
    t.poser(t.rect(4.0, 7.2, 6.5, 13.8), (190, 232, 186))
    grille = [t.rect(4.0, y, 12.0, y + 0.5) for y in (5.2, 9.3, 11.5, 13.6)]
    grille += [t.rect(x, 5.2, x + 0.5, 14.1) for x in (3.9, 6.5, 9.2, 11.7)]
    t.poser(union(*grille), (40, 110, 50))


def icone_professeur_classe(t):
    buste(t, 6.2, 4.6, 2.9, VIOLET, "court", NOIR_CHEVEUX, bas=15.4)
    livres = [(7.4, 12.9, 15.4, 15.2, BLEU), (8.2, 10.6, 15.2, 12.9, VERT), (7.8, 8.3, 14.6, 10.6, ROUGE)]
    for x0, y0, x1, y1, c in livres:
        t.peindre(t.rect(x0, y0, x1, y1, 0.3), c, trait=0.75)
        t.poser(t.rect(x1 - 1.6, y0 + 0.5, x1 - 0.3, y1 - 0.5), (250, 246, 226))


def icone_diplome(t):
    cx, cy, r = 8.0, 6.6, 2.8
    corps = inter(t.ellipse(cx, cy + r * 2.85, r * 2.05, r * 2.0), t.rect(0, cy, 16, 15.4))
    t.peindre(corps, MARINE)
    t.poser(union(t.poly([(6.0, 10.0), (7.3, 10.0), (6.9, 15.4), (5.6, 15.4)]),
                  t.poly([(8.7, 10.0), (10.0, 10.0), (10.4, 15.4), (9.1, 15.4)])), OR)
    t.peindre(t.ellipse(cx, cy, r), PEAU)
    t.peindre(t.rect(cx - 2.4, 2.8, cx + 2.4, 4.9, 0.4), NOIR_CHEVEUX)
    t.peindre(t.poly([(cx - 6.6, 2.6), (cx, 0.3), (cx + 6.6, 2.6), (cx, 4.9)]), ((70, 70, 80), (20, 20, 26)))
    t.peindre(t.ligne([(cx, 2.6), (cx + 5.0, 3.4), (cx + 5.0, 6.6)], 0.75), OR, trait=0.5)
    t.peindre(t.ellipse(cx + 5.0, 7.0, 0.8, 1.0), OR, trait=0.5)


def icone_administration(t):
    buste(t, 8, 5.0, 3.1, SOMBRE, "court", GRIS_CHEVEUX, bas=15.4)
    t.poser(t.poly([(5.9, 8.6), (10.1, 8.6), (8.0, 14.2)]), BLANC)
    t.peindre(t.poly([(7.4, 9.2), (8.6, 9.2), (8.9, 12.2), (8.0, 13.4), (7.1, 12.2)]), (220, 30, 40), trait=0.5)


def icone_foule_enfants(t):
    buste(t, 3.2, 4.2, 2.0, ORANGE, "court", NOIR_CHEVEUX, bas=11.0)
    buste(t, 12.8, 4.2, 2.0, VIOLET, "long", BLOND, bas=11.0)
    buste(t, 8.0, 3.2, 2.0, VERT, "court", ROUX, bas=11.0)
    buste(t, 4.9, 9.4, 2.3, ROSE, "couettes", BRUN, bas=15.4)
    buste(t, 11.1, 9.4, 2.3, BLEU, "court", BRUN, bas=15.4)


def icone_personne(t):
    buste(t, 8, 5.0, 3.2, TURQUOISE, "court", NOIR_CHEVEUX, bas=15.4)


def icone_deux_enfants(t):
    enfant(t, 4.9, 1.6, 0.92, fille=False)
    enfant(t, 11.1, 1.6, 0.92, fille=True)


def icone_garcon(t):
    enfant(t, 8, 0.6, 1.0, fille=False)


def icone_fille(t):
    enfant(t, 8, 0.6, 1.0, fille=True)


def icone_plus(t):
    t.peindre(union(t.rect(5.9, 1.6, 10.1, 14.4, 0.8), t.rect(1.6, 5.9, 14.4, 10.1, 0.8)), VERT)


def icone_crayon(t):
    t.peindre(t.rect(1.2, 0.8, 11.6, 14.8, 0.4), BLANC)
    t.poser(union(*[t.rect(3.0, y, 9.8, y + 0.6) for y in (3.4, 5.9, 8.4, 10.9)]), (110, 150, 220))
    # Crayon en biais, de la gomme (haut droite) à la mine (bas gauche).
    ax, ay, bx, by = 14.6, 2.2, 5.2, 11.6
    lx, ly = bx - ax, by - ay
    n = math.hypot(lx, ly)
    ux, uy = lx / n, ly / n
    vx, vy = -uy, ux
    demi = 1.55

    def troncon(d0, d1, l0=demi, l1=demi):
        return t.poly([(ax + ux * d0 + vx * l0, ay + uy * d0 + vy * l0), (ax + ux * d1 + vx * l1, ay + uy * d1 + vy * l1),
                       (ax + ux * d1 - vx * l1, ay + uy * d1 - vy * l1), (ax + ux * d0 - vx * l0, ay + uy * d0 - vy * l0)])

    t.peindre(troncon(n - 0.6, n + 2.4, demi, 0.01), (242, 208, 160))
    t.poser(troncon(n + 1.1, n + 2.4, demi * 0.45, 0.01), NOIR_CHEVEUX)
    t.peindre(troncon(2.8, n - 0.6), ORANGE)
    t.poser(troncon(2.8, n - 0.6, 0.35, 0.35), (255, 220, 120))
    t.peindre(troncon(1.6, 2.8), (180, 186, 196), trait=0.6)
    t.peindre(troncon(-0.6, 1.6), (250, 140, 160))


def icone_moins(t):
    t.peindre(t.rect(1.6, 5.9, 14.4, 10.1, 0.8), ((250, 96, 84), (200, 30, 30)))


ICONES_ARBRE = [
    icone_etablissement, icone_deux_personnes, icone_homme, icone_femme,
    icone_tableur, icone_professeur_classe, icone_diplome, icone_administration,
    icone_foule_enfants, icone_personne, icone_deux_enfants, icone_garcon,
    icone_fille, icone_plus, icone_crayon, icone_moins,
]


# --- Icônes des menus (16 x 16) ----------------------------------------------

def menu_disquette(t):
    t.peindre(t.poly([(0.8, 0.8), (11.0, 0.8), (13.2, 3.0), (13.2, 13.2), (0.8, 13.2)]), BLEU)
    t.peindre(t.rect(3.4, 0.8, 9.8, 4.8), ((226, 230, 238), (170, 176, 190)), trait=0.6)
    t.poser(t.rect(7.4, 1.6, 8.8, 4.0), (60, 70, 90))
    t.peindre(t.rect(2.6, 7.2, 11.4, 13.2), BLANC, trait=0.6)
    t.poser(union(t.rect(3.8, 8.8, 10.2, 9.4), t.rect(3.8, 10.8, 8.6, 11.4)), (130, 150, 190))
    fleche = union(t.rect(11.4, 5.8, 14.2, 11.0), t.poly([(9.6, 10.6), (16.0, 10.6), (12.8, 15.4)]))
    t.peindre(fleche, VERT)


def bulle(t, couleur):
    t.peindre(union(t.ellipse(8, 6.4, 7.2, 5.8), t.poly([(3.6, 9.6), (7.6, 11.4), (2.2, 15.4)])), couleur)


def menu_question(t):
    bulle(t, BLEU)
    t.poser(union(t.arc(8, 4.7, 2.1, 190, 95, 1.6), t.ligne([(8.1, 6.9), (8.0, 7.6)], 1.6), t.ellipse(8, 9.9, 1.0)), BLANC)


def menu_information(t):
    bulle(t, TURQUOISE)
    t.poser(union(t.ellipse(8, 3.3, 1.15), t.rect(7.0, 5.4, 9.0, 10.4, 0.4), t.rect(6.2, 5.4, 8.2, 6.4),
                  t.rect(6.2, 9.4, 9.8, 10.4, 0.2)), BLANC)


def menu_marche_arret(t):
    anneau = moins(t.ellipse(8, 8.6, 6.6), t.ellipse(8, 8.6, 4.4))
    anneau = moins(anneau, t.poly([(8, 8.6), (3.4, -1.0), (12.6, -1.0)]))
    rouge = ((250, 90, 70), (196, 24, 24))
    t.peindre(anneau, rouge)
    t.peindre(t.rect(6.9, 0.8, 9.1, 8.6, 1.1), rouge)


ICONES_MENU = [menu_disquette, menu_question, menu_information, menu_marche_arret]


# --- Sablier (24 x 24) --------------------------------------------------------
# Images 1 à 4 : le sable coule du haut vers le bas ; images 5 à 8 : le sablier
# se retourne par pas de 36°, et l'image 1 qui suit le montre à 180°, ce qui,
# le verre étant symétrique, revient à l'image 1 avec le sable de nouveau en haut.

CENTRE = 12.0
H_VERRE, L_VERRE, COL = 7.0, 4.8, 0.55
SABLE = ((250, 180, 50), (224, 130, 20))
VERRE = (176, 220, 250, 170)
BOIS = ((190, 118, 56), (126, 70, 28))
ETAPES_SABLIER = [  # (angle en degrés, part du sable dans l'ampoule du haut avant rotation, coule)
    (0, 0.92, True), (0, 0.62, True), (0, 0.3, True), (0, 0.0, False),
    (36, 0.0, False), (72, 0.0, False), (108, 0.0, False), (144, 0.0, False),
]


def demi_largeur(y):
    u = min(1.0, abs(y) / H_VERRE)
    return COL + (L_VERRE - COL) * math.sin(math.pi * 0.7 * u)  # ampoule ronde, plus large aux deux tiers


def ampoule(signe, pas=24):
    """Contour d'une ampoule en coordonnées locales ; signe -1 : celle du haut."""
    ys = [signe * H_VERRE * i / pas for i in range(pas + 1)]
    droite = [(demi_largeur(y), y) for y in ys]
    gauche = [(-demi_largeur(y), y) for y in reversed(ys)]
    return droite + gauche


def tourner(points, angle):
    c, s = math.cos(math.radians(angle)), math.sin(math.radians(angle))
    return [(CENTRE + x * c - y * s, CENTRE + x * s + y * c) for x, y in points]


def aire(points):
    return abs(sum(x0 * y1 - x1 * y0 for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]))) / 2


def sous_niveau(points, niveau):
    """Partie d'un polygone situé sous l'horizontale y = niveau (y croît vers le bas)."""
    sortie = []
    for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
        dedans0, dedans1 = y0 >= niveau, y1 >= niveau
        if dedans0:
            sortie.append((x0, y0))
        if dedans0 != dedans1:
            f = (niveau - y0) / (y1 - y0)
            sortie.append((x0 + (x1 - x0) * f, niveau))
    return sortie


def niveau_sable(points, quantite):
    """Hauteur de la surface du sable qui occupe `quantite` d'aire dans une ampoule."""
    haut, bas = min(y for _, y in points), max(y for _, y in points)
    for _ in range(40):
        milieu = (haut + bas) / 2
        dessous = sous_niveau(points, milieu)
        if (aire(dessous) if len(dessous) > 2 else 0.0) > quantite:
            haut = milieu
        else:
            bas = milieu
    return (haut + bas) / 2


def sablier(angle, part_haut, coule):
    t = Toile(24, trait=0.9)
    local_haut, local_bas = ampoule(-1), ampoule(1)
    haut, bas = tourner(local_haut, angle), tourner(local_bas, angle)
    verre = union(t.poly(haut), t.poly(bas), t.ligne([tourner([(0, -0.4)], angle)[0], tourner([(0, 0.4)], angle)[0]], COL * 2))
    total = 0.6 * aire(local_haut)

    t.peindre(verre, VERRE)
    reflet = moins(verre, decaler(verre, int(t.lg(1.2)), int(t.lg(1.0))))
    t.poser(reflet, (255, 255, 255, 170))
    sable = t.vide()
    niveau_bas = None
    for contour, quantite in ((haut, total * part_haut), (bas, total * (1 - part_haut))):
        if quantite > 0.05:
            niveau = niveau_sable(contour, quantite)
            sable = union(sable, t.poly(sous_niveau(contour, niveau)))
            if contour is bas:
                niveau_bas = niveau
    if coule:
        fond = niveau_bas if niveau_bas is not None else max(y for _, y in bas)
        sable = union(sable, t.ligne([(CENTRE, CENTRE), (CENTRE, fond)], 0.8),
                      t.poly([(CENTRE - 1.8, fond + 0.2), (CENTRE, fond - 1.0), (CENTRE + 1.8, fond + 0.2)]))
    t.poser(inter(sable, verre), SABLE)

    # Plateaux de bois aux deux bouts, plus larges que le verre.
    for signe in (-1, 1):
        y0, y1 = signe * (H_VERRE - 0.1), signe * (H_VERRE + 1.4)
        coins = [(-5.3, y0), (5.3, y0), (5.3, y1), (-5.3, y1)]
        t.peindre(t.poly(tourner(coins, angle)), BOIS)
    return t.rendu()


# --- Logo et icône de l'application -------------------------------------------
# Des personnes sur un écusson bleu, et une flèche d'export qui en sort.

def logo(taille):
    t = Toile(taille, 48, trait=1.5)
    ecusson = t.rect(2.0, 2.0, 41.0, 41.0, 9.0)
    t.peindre(ecusson, ((70, 140, 236), (24, 66, 160)))
    t.limite = ecusson
    with t.repere(0, 0, 2.6):
        buste(t, 4.9, 5.4, 2.5, VERT, "long", BLOND, bas=16.0)
        buste(t, 11.5, 5.4, 2.5, ORANGE, "court", NOIR_CHEVEUX, bas=16.0)
        buste(t, 8.2, 7.3, 2.9, ROUGE, "court", BRUN, bas=16.0)
    t.limite = None
    fleche = union(t.rect(24.0, 31.0, 35.0, 39.0, 1.0), t.poly([(33.0, 26.0), (45.6, 35.0), (33.0, 44.0)]))
    t.peindre(fleche, ORANGE)
    return t.rendu()


# --- Enregistrement -----------------------------------------------------------

def enregistrer(image, chemin):
    os.makedirs(os.path.dirname(chemin), exist_ok=True)
    temporaire = chemin + ".tmp"
    image.save(temporaire, "PNG", optimize=True)
    os.replace(temporaire, chemin)


def dessiner_tout(dossier):
    for i, dessin in enumerate(ICONES_ARBRE):
        t = Toile(16)
        dessin(t)
        enregistrer(t.rendu(), os.path.join(dossier, "arbre", "%02d.png" % i))
    for i, dessin in enumerate(ICONES_MENU):
        t = Toile(16)
        dessin(t)
        enregistrer(t.rendu(), os.path.join(dossier, "menu", "%d.png" % i))
    for i, etape in enumerate(ETAPES_SABLIER, 1):
        enregistrer(sablier(*etape), os.path.join(dossier, "sablier", "%d.png" % i))
    enregistrer(logo(48), os.path.join(dossier, "logo.png"))
    enregistrer(logo(32), os.path.join(dossier, "application32.png"))
    enregistrer(logo(256), os.path.join(dossier, "application.png"))
    # Installed icon: the desktop theme at its sizes, and one .ico for Windows.
    icones = [logo(n) for n in TAILLES_ICONE]
    for n, image in zip(TAILLES_ICONE, icones):
        enregistrer(image, os.path.join(dossier, "..", "icones", "hicolor", "%dx%d" % (n, n), "apps",
                                        "plexa-export.png"))
    ico = os.path.join(dossier, "..", "windows", "plexa-export.ico")
    os.makedirs(os.path.dirname(ico), exist_ok=True)
    icones[-1].save(ico + ".tmp", "ICO", sizes=[(n, n) for n in TAILLES_ICONE], append_images=icones[:-1])
    os.replace(ico + ".tmp", ico)


TAILLES_ICONE = (16, 24, 32, 48, 64, 128, 256)


if __name__ == "__main__":
    ici = os.path.dirname(os.path.abspath(__file__))
    dessiner_tout(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ici, "..", "images"))
